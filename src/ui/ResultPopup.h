#pragma once

#include "crossads/CrossAdsEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "services/NativeAdHolder.h"

// What the win and lose popups share: their body, a title, three buttons that
// pop in one after another, the part whose scale is kept, the promotion panel
// and the native ad.
class ResultPopup : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> container;
  engine::Ref<engine::GameObject> levelPlay;
  engine::Ref<engine::Text> tittleText;
  engine::Ref<engine::GameObject> buttonNext, buttonSelectLv, buttonReplay;
  engine::Ref<CrossAdsEvent> crossAds;
  engine::Ref<NativeAdHolder> nativeAd;
  engine::Vector3 v{1, 1, 1};
  bool checkoutSelect = false;
  int currentLevel = 0;

  template <class P>
  static void DescribeShared(engine::FieldList<P>& f) {
    using engine::Ref;
    f.template Field<Ref<engine::CanvasGroup>>("container", &P::container)
        .template Field<Ref<engine::GameObject>>("levelPlay", &P::levelPlay)
        .template Field<Ref<engine::Text>>("tittleText", &P::tittleText)
        .template Field<Ref<engine::GameObject>>("buttonNext", &P::buttonNext)
        .template Field<Ref<engine::GameObject>>("buttonSelectLv", &P::buttonSelectLv)
        .template Field<Ref<engine::GameObject>>("buttonReplay", &P::buttonReplay)
        .template Field<Ref<CrossAdsEvent>>("crossAds", &P::crossAds)
        .template Field<Ref<NativeAdHolder>>("nativeAd", &P::nativeAd);
  }

 protected:
  // Its native ad's impressions are reported as ad revenue.
  void OnFirstFrame() override;
  // Hides the body and buttons, remembers levelPlay's scale, activates the popup.
  void PrepareOpening();
  // After 0.5 s on the rate controller (so it runs even if the popup closes):
  // the in-game panel closes, the body fades in and the camera zooms to `target`.
  void RevealAfterDelay(engine::Vector3 target);
  // After 0.5 s: replay, then select level, then next grow in turn; then the panel shows.
  void PopButtonsAfterDelay();
  // Asks for a native ad (the holder waits for this); one already loaded shows at once.
  void FetchNativeAd();
  void CloseShared();
  virtual void OnClose() = 0;
  // Inside a screen fade: the level goes, this popup closes and the level select opens.
  void FadeToLevelSelect();
  // Inside a screen fade: back to the main menu and its music, and this popup closes.
  void FadeToMainMenu();
  // The level that ended, or a random one from 30 when it was the last, as Next loads it.
  void ContinueToNextLevel(bool unlockedByAds);
};
