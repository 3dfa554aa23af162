/*
 * Picks the first screen at start and then moves the player between menu, level list and play.
 * Screen changes that need hiding go through StartFadeScreen, which runs the caller's change once
 * the cover is opaque and then fades the cover away. Popups share one dimming panel, driven by the
 * FadeIn and FadeOut routines, while the settings buttons have their own animation lock. Other
 * screens reach all this through the static instance, which is set in OnCreate, and most
 * references are tested before use because they may be unset.
 */
#include "ui/UIController.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "crossads/CrossAdsEvent.h"
#include "engine/core/Engine.h"
#include "engine/net/Network.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweening.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "game/TaskUtil.h"
#include "services/AdsManager.h"
#include "services/Bridge.h"
#include "shop/ItemInShop.h"
#include "shop/ItemPreview.h"
#include "shop/ShopPopup.h"
#include "shop/UnlockItemPopUp.h"
#include "ui/GamePlay.h"
#include "ui/ListLevel.h"
#include "ui/LosePopup.h"
#include "ui/WinPopup.h"

engine::Ref<UIController> UIController::instance;

namespace {
engine::ComponentRegistration<UIController> registration("UIController");

constexpr float kFadeScreenTime = 0.5f;
constexpr float kSettingAnimTime = 0.5f;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

SoundManager* Sound() {
  return SoundManager::instance.get();
}

// Takes a pointer to the member rather than the clip, so the sound manager is tested here before
// the clip is read from it.
void PlayClip(SoundManager::Clip SoundManager::*clip) {
  if (SoundManager* sound = Sound()) sound->PlayAudioClip(sound->*clip);
}

void PlayMusic(SoundManager::ClipList SoundManager::*list) {
  if (SoundManager* sound = Sound()) sound->PlayBackgroundSound(sound->*list);
}

// The image's alpha as a tween drives it; the image may go before the tween.
engine::Tween FadeAlpha(engine::UiImage& image, float to, float duration) {
  engine::Ref<engine::UiImage> target = &image;
  return engine::tween::Fade([target] { return target ? target->color.a : 0.0f; },
                             [target](float a) {
                               if (target) target->color.a = a;
                             },
                             to, duration)
      .SetTarget(image);
}
}  // namespace

void UIController::Describe(engine::FieldList<UIController>& f) {
  f.Field("listLevel", &UIController::listLevel)
      .Field("winPopup", &UIController::winPopup)
      .Field("losePopup", &UIController::losePopup)
      .Field("noInternetPopup", &UIController::noInternetPopup)
      .Field("helpObj", &UIController::helpObj)
      .Field("hintObj", &UIController::hintObj)
      .Field("skipObj", &UIController::skipObj)
      .Field("layoutGroup", &UIController::layoutGroup)
      .Field("captureCanvasObj", &UIController::captureCanvasObj)
      .Field("panelPopup", &UIController::panelPopup)
      .Field("menuObj", &UIController::menuObj)
      .Field("fadeScreen", &UIController::fadeScreen)
      .Field("crossAds", &UIController::crossAds)
      .Field("gamePlay", &UIController::gamePlay)
      .Field("shopPopup", &UIController::shopPopup)
      .Field("unlockItemPopup", &UIController::unlockItemPopup)
      .Field("btnUnlockItem", &UIController::btnUnlockItem)
      .Field("listSettingButton", &UIController::listSettingButton)
      .Field("musicImage", &UIController::musicImage)
      .Field("musicEnableSprite", &UIController::musicEnableSprite)
      .Field("musicDisableSprite", &UIController::musicDisableSprite)
      .Field("soundImage", &UIController::soundImage)
      .Field("soundEnableSprite", &UIController::soundEnableSprite)
      .Field("soundDisableSprite", &UIController::soundDisableSprite)
      .Field("nativeAdHome", &UIController::nativeAdHome)
      .Method("BackToMain", &UIController::BackToMain)
      .Method("OnPlayButtonClick", &UIController::OnPlayButtonClick)
      .Method("OnClickSelectLevel", &UIController::OnClickSelectLevel)
      .Method("OnClickPrivacyPolicy", &UIController::OnClickPrivacyPolicy)
      .Method("OnMusicButtonClick", &UIController::OnMusicButtonClick)
      .Method("OnSoundButtonClick", &UIController::OnSoundButtonClick)
      .Method("OnSettingButtonClick", &UIController::OnSettingButtonClick)
      .Method("OnCLickShopBtn", &UIController::OnCLickShopBtn)
      .Method("OnClickUnlockItemBtn", &UIController::OnClickUnlockItemBtn);
}

void UIController::OnCreate() {
  // The first controller created keeps the role; a later one does not replace it while it lives.
  if (!instance) instance = this;
  GetEngine().Settings().targetFrameRate = 60;
}

void UIController::OnFirstFrame() {
  UpdateSoundState();
  UpdateMusicState();
  // The items are created before OnBtnLineClick runs and, on a first open, before FirtSetUp
  // further down.
  if (shopPopup) {
    shopPopup->InstantiateItems();
    shopPopup->OnBtnLineClick();
  }
  GameController* game = GameController::instance.get();
  // Three ways to start: a first open skips the menu and goes straight into the current level, a
  // player whose current level equals the level total lands on the level list, and anyone else
  // stays on the main menu. The flag is cleared at once, so the next start takes one of the other
  // two.
  if (SectionSettings::FirstOpen()) {
    SectionSettings::SetFirstOpen(false);
    HideMainMenu();
    if (gamePlay) gamePlay->OnOpen();
    PlayMusic(&SoundManager::listMusicGamePlay);
    if (game) {
      game->LoadLevel(game->currentLevelID);
      if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(game->currentLevelID);
    }
    if (shopPopup) shopPopup->FirtSetUp();
  } else if (game && game->currentLevelID == SectionSettings::TotalLevel()) {
    if (listLevel) listLevel->OnOpen(true, false);
    PlayMusic(&SoundManager::listMusicSelectLevel);
    HideMainMenu();
  } else {
    PlayMusic(&SoundManager::listMusicMainMenu);
  }
  StartRoutine(CheckInternetCO());
  if (nativeAdHome)
    nativeAdHome->AddPaidListener([](const outside::AdValue& value) {
      if (AdsManager* ads = AdsManager::Instance()) ads->ImmersiveAdsHandleAdPaidEvent(value);
    });
}

// Polls for as long as the component's routine runs. It waits in real time, so the check goes on
// while OnClickUnlockItemBtn has set the time scale to 0. The popup is set on each pass, but
// wasOffline limits the log to the moment the connection drops.
engine::Routine UIController::CheckInternetCO() {
  engine::Network& network = GetEngine().Service<engine::Network>();
  bool wasOffline = false;
  while (true) {
    co_await engine::WaitForRealSeconds(1);
    bool offline = network.WatchedReachability() == engine::NetworkReachability::NotReachable;
    if (offline && !wasOffline) engine::LogInfo("No internet connection");
    SetShown(noInternetPopup, offline);
    wasOffline = offline;
  }
}

// Resets the settings buttons to their hidden state, so the menu returns with the group closed
// even if it was left open. ResultPopup calls this under the fade cover.
void UIController::BackToMain() {
  SetShown(menuObj, true);
  ResetZoomSetting();
  if (GameController* game = GameController::instance.get()) game->DestroyLevel();
  if (crossAds) crossAds->ShowCrossAds();
}

void UIController::HideMainMenu() {
  SetShown(menuObj, false);
}

void UIController::StartFadeScreen(Callback<> callback) {
  if (!fadeScreen) {  // no cover: the change happens at once
    callback();
    return;
  }
  fadeScreen->Owner().SetActive(true);
  engine::Ref<UIController> self = this;
  // EndFadeScreen and the callback run in the same completion step, so the screen changes just as
  // the cover has reached full alpha. The callback runs even if this controller is gone, and then
  // no fade-out is started.
  FadeAlpha(*fadeScreen, 1, kFadeScreenTime)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self, callback] {
        if (self) self->EndFadeScreen();
        callback();
      });
}

// The cover is deactivated at the end, not just made transparent; StartFadeScreen activates it
// again.
void UIController::EndFadeScreen() {
  if (!fadeScreen) return;
  engine::Ref<engine::UiImage> cover = fadeScreen;
  FadeAlpha(*fadeScreen, 0, kFadeScreenTime).SetEase(engine::Ease::OutBack).OnComplete([cover] {
    if (cover) cover->Owner().SetActive(false);
  });
}

void UIController::OnPlayButtonClick() {
  PlayClip(&SoundManager::playButton);
  PlayMusic(&SoundManager::listMusicGamePlay);
  engine::Ref<UIController> self = this;
  // The level number is read and the level loaded inside the callback, behind the cover. The music
  // and the promotion panel do not wait for it and change on the click. Without a fade image the
  // callback runs before StartFadeScreen returns.
  StartFadeScreen([self] {
    if (!self) return;
    int level = SectionSettings::LastLevel();
    if (GameController* game = GameController::instance.get()) game->LoadLevel(level);
    if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(level);
    self->HideMainMenu();
    if (self->gamePlay) self->gamePlay->OnOpen();
  });
  if (crossAds) crossAds->HideCrossAds();
}

// Switches directly, without the fade cover.
void UIController::OnClickSelectLevel() {
  HideMainMenu();
  if (listLevel) listLevel->OnOpen(false, true);
  PlayMusic(&SoundManager::listMusicSelectLevel);
  if (crossAds) crossAds->HideCrossAds();
}

void UIController::OnClickPrivacyPolicy() {
  if (Bridge* bridge = Bridge::Instance()) bridge->PrivacyPolicy();
}

void UIController::OnCLickShopBtn() {
  if (shopPopup) shopPopup->OnOpen();
  // The home ad is disabled only when the shop is opened over a visible main menu.
  if (menuObj && menuObj->ActiveInHierarchy() && nativeAdHome) nativeAdHome->DisableAd(true);
}

void UIController::SetUpNewUnlockItem() {
  std::vector<ItemInShop*> locked;
  if (shopPopup) locked = shopPopup->GetItemsNotUnlocked();
  // Also protects the draw below, which needs at least one item. The cleared currentItem makes
  // SetUpBtnUnlockItem and the reward callback do nothing.
  if (locked.empty()) {
    engine::LogInfo("All items are unlocked.");
    currentItem = nullptr;
    if (btnUnlockItem) btnUnlockItem->Owner().SetActive(false);
    return;
  }
  // The upper bound is the list size, so with three locked items the index is drawn from 0 to 2.
  currentItem = locked[GetEngine().GetRandom().Range(0, static_cast<int>(locked.size()))];
  SetUpBtnUnlockItem();
}

// Draws the current item on the button's own skeleton, using the slot names and attachment sources
// that the shop holds.
void UIController::SetUpBtnUnlockItem() {
  if (!currentItem || !btnUnlockItem || !shopPopup) return;
  const ShopPopup& shop = *shopPopup;
  ShowItemPreview(
      btnUnlockItem->GetSkeleton(), *currentItem,
      {shop.lineSlotName, shop.hatSlotName, shop.skinSlotName, shop.lineAttachmentSources,
       shop.hatAttachmentSources, shop.skinAttachmentSources});
}

void UIController::OnClickUnlockItemBtn() {
  GetEngine().GetTime().SetTimeScale(0);
  Bridge* bridge = Bridge::Instance();
  if (!bridge) return;
  bridge->SendEventToAnalytics("Item_Reward_GamePlay");
  engine::Ref<UIController> self = this;
  // The ad takes time, so the controller and the item are tested again when the reward arrives.
  // The purchase precedes the new draw, which asks the shop again for what is still locked. The
  // button is hidden first, and SetUpNewUnlockItem does not show it again.
  bridge->ShowRewardedAd([self] {
    if (!self || !self->currentItem) return;
    self->currentItem->BuyThisItem();
    if (self->btnUnlockItem) self->btnUnlockItem->Owner().SetActive(false);
    self->SetUpNewUnlockItem();
  });
}

void UIController::FadeInPanel() {
  if (!panelPopup) return;
  panelPopup->Owner().SetActive(true);
  // The target is a partial alpha, 190 of 255 or about 0.75, so the screen behind stays visible.
  // The loading variant below is lighter, about 0.59, and takes half the time.
  StartRoutine(FadeIn(190.0f / 255.0f, panelPopup, 0.2f, nullptr));
}

void UIController::FadeInPanelForLoading() {
  if (!panelPopup) return;
  panelPopup->Owner().SetActive(true);
  StartRoutine(FadeIn(150.0f / 255.0f, panelPopup, 0.1f, nullptr));
}

void UIController::FadeOutPanel() {
  if (!panelPopup) return;
  engine::Ref<engine::UiImage> panel = panelPopup;
  // The panel is deactivated by the callback after the fade, since FadeOut itself changes nothing
  // but the alpha.
  StartRoutine(FadeOut(panelPopup, 0.2f, [panel] {
    if (panel) panel->Owner().SetActive(false);
  }));
}

// Raises alpha from 0 to the target in step with elapsed time, whatever alpha the image had
// before. At 0.1 s of 0.2 s towards 0.75 it is about 0.37. The image is tested again after each
// frame because it may be destroyed while the routine waits.
engine::Routine UIController::FadeIn(float target, engine::Ref<engine::UiImage> image, float time,
                                     Callback<> callback) {
  float elapsed = 0;
  while (elapsed < time) {
    if (!image) co_return;
    image->color.a = target * std::clamp(elapsed / time, 0.0f, 1.0f);
    elapsed += GetEngine().GetTime().DeltaTime();
    co_await engine::NextFrame();
  }
  if (!image) co_return;
  // The loop ends before writing the full value, so the exact target is set here.
  image->color.a = target;
  callback();
}

// Fades from the image's current alpha, so a panel caught halfway does not jump. The time must be
// above zero, as it divides the frame time.
engine::Routine UIController::FadeOut(engine::Ref<engine::UiImage> image, float time,
                                      Callback<> onComplete) {
  if (!image) co_return;
  float start = image->color.a;
  float t = 0;
  while (true) {
    if (!image) co_return;
    image->color.a = start + (0 - start) * std::clamp(t, 0.0f, 1.0f);
    co_await engine::NextFrame();
    t += GetEngine().GetTime().DeltaTime() / time;
    // Returns without writing alpha 0, so the last small remainder is hidden by what onComplete
    // does, such as deactivating the panel.
    if (t >= 1) {
      onComplete();
      co_return;
    }
  }
}

void UIController::OnSettingButtonClick() {
  // Clicks are ignored during the 0.5 s animation, which keeps the flag and the buttons in step.
  if (isPlaySettingAnim) return;
  // The clip names are the other way round from what the group does.
  if (settingGroupShowing) {
    PlayClip(&SoundManager::openSetting);
    ZoomInSetting();
  } else {
    PlayClip(&SoundManager::closeSetting);
    ZoomOutSetting();
  }
}

// In puts the group away and Out brings it up, as the flags passed to ZoomSetting show.
void UIController::ZoomInSetting() {
  ZoomSetting(false, "In");
}
void UIController::ZoomOutSetting() {
  ZoomSetting(true, "Out");
}

// The new state is recorded at the start of the animation, and the lock is released by a timer
// rather than by the animations finishing. Animations longer than kSettingAnimTime would therefore
// still be moving when clicks are accepted again.
void UIController::ZoomSetting(bool showing, const char* animationId) {
  settingGroupShowing = showing;
  isPlaySettingAnim = true;
  for (const auto& button : listSettingButton)
    if (button) engine::TweenAnimation::RestartById(button->Owner(), animationId);
  TaskUtil::Delay(
      this, [this] { isPlaySettingAnim = false; }, kSettingAnimTime);
}

// Jumps to the closed state without animating and also drops the lock, so the next click opens the
// group.
void UIController::ResetZoomSetting() {
  settingGroupShowing = false;
  isPlaySettingAnim = false;
  for (const auto& button : listSettingButton)
    if (button) button->SetLocalScale({0, 0, 0});
}

void UIController::OnMusicButtonClick() {
  SoundManager* sound = Sound();
  if (!sound) return;
  // The setting is flipped first because both calls after it follow the change: the icon is chosen
  // by reading MusicEnable back from the sound manager, which holds the state.
  sound->SetMusicEnable(!sound->MusicEnable());  // stores MusicEnable too
  UpdateMusicState();
  sound->UpdateSoundBG();
}

void UIController::OnSoundButtonClick() {
  SoundManager* sound = Sound();
  if (!sound) return;
  sound->SetSoundEnable(!sound->SoundEnable());  // stores SoundEnable too
  UpdateSoundState();
}

// Called at start and after each toggle, so the icon matches the stored setting from the first
// frame. It does nothing without a sound manager or an image.
void UIController::UpdateMusicState() {
  SoundManager* sound = Sound();
  if (!sound || !musicImage) return;
  musicImage->sprite = sound->MusicEnable() ? musicEnableSprite : musicDisableSprite;
}

void UIController::UpdateSoundState() {
  SoundManager* sound = Sound();
  if (!sound || !soundImage) return;
  soundImage->sprite = sound->SoundEnable() ? soundEnableSprite : soundDisableSprite;
}
