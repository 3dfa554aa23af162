#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/UiImage.h"
#include "game/Callback.h"
#include "services/NativeAdHolder.h"

class CrossAdsEvent;
class GamePlay;
class ItemInShop;
class ListLevel;
class LosePopup;
class ShopPopup;
class UnlockItemPopUp;
class WinPopup;

// The screen controller: holds every screen and popup, decides the first
// screen, runs the fade that covers screen changes, and keeps the screen state
// that lets a level take input.
class UIController : public engine::Component {
 public:
  enum class State : int32_t { None = 0, Play = 1 };

  static engine::Ref<UIController> instance;

  engine::Ref<ListLevel> listLevel;
  engine::Ref<WinPopup> winPopup;
  engine::Ref<LosePopup> losePopup;
  engine::Ref<engine::GameObject> noInternetPopup;
  engine::Ref<engine::GameObject> helpObj;
  engine::Ref<engine::GameObject> hintObj;
  engine::Ref<engine::GameObject> skipObj;
  engine::Ref<engine::GameObject> layoutGroup;
  engine::Ref<engine::GameObject> captureCanvasObj;
  engine::Ref<engine::UiImage> panelPopup;
  engine::Ref<engine::GameObject> menuObj;
  engine::Ref<engine::UiImage> fadeScreen;
  engine::Ref<CrossAdsEvent> crossAds;
  engine::Ref<GamePlay> gamePlay;
  engine::Ref<ShopPopup> shopPopup;
  engine::Ref<UnlockItemPopUp> unlockItemPopup;
  engine::Ref<engine::SkeletonGraphic> btnUnlockItem;
  std::vector<engine::Ref<engine::Transform>> listSettingButton;
  engine::Ref<engine::UiImage> musicImage;
  std::shared_ptr<engine::Sprite> musicEnableSprite, musicDisableSprite;
  engine::Ref<engine::UiImage> soundImage;
  std::shared_ptr<engine::Sprite> soundEnableSprite, soundDisableSprite;
  engine::Ref<ItemInShop> currentItem;  // the locked item offered in play; not editor-set
  State currentState = State::None;
  engine::Ref<NativeAdHolder> nativeAdHome;  // the main menu's native ad
  bool settingGroupShowing = false;
  bool isPlaySettingAnim = false;

  engine::Routine CheckInternetCO();
  void BackToMain();
  void HideMainMenu();
  void StartFadeScreen(Callback<> callback);
  void EndFadeScreen();
  void OnPlayButtonClick();
  void OnClickSelectLevel();
  void OnClickPrivacyPolicy();
  void FadeInPanel();
  void FadeInPanelForLoading();
  void FadeOutPanel();
  void ResetZoomSetting();
  void OnMusicButtonClick();
  void OnSoundButtonClick();
  void OnSettingButtonClick();
  void OnCLickShopBtn();
  // Draws the item on offer at random among the locked ones (nothing when none is left).
  void SetUpNewUnlockItem();
  void OnClickUnlockItemBtn();

  static void Describe(engine::FieldList<UIController>& f);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::Routine FadeIn(float target, engine::Ref<engine::UiImage> image, float time,
                         Callback<> callback);
  engine::Routine FadeOut(engine::Ref<engine::UiImage> image, float time, Callback<> onComplete);
  void ZoomInSetting();
  void ZoomOutSetting();
  void ZoomSetting(bool showing, const char* animationId);
  void UpdateMusicState();
  void UpdateSoundState();
  void SetUpBtnUnlockItem();
};
