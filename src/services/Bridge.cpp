#include "services/Bridge.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

engine::Ref<Bridge> Bridge::instance;

namespace {
engine::ComponentRegistration<Bridge> registration("Bridge");
}  // namespace

Bridge* Bridge::Instance() {
  return instance.get();
}

void Bridge::OnCreate() {
  if (!instance) instance = this;
}

// Ads, analytics, web pages and the cross-promotion panel are forwarded once
// the ad manager, the services manager and the cross-promotion manager exist;
// until then these requests reach no service, and no reward is ever earned.
void Bridge::ShowInterstitialAd(bool) {}
void Bridge::ShowRewardedAd(Callback<>) {}
void Bridge::SendEventLoadLevel(int) {}
void Bridge::SendEventShowHint(int) {}
void Bridge::SendEventShowHelp(int) {}
void Bridge::PrivacyPolicy() {}
void Bridge::OpenRate() {}
void Bridge::HideCrossAds(engine::RectTransform*) {}

void Bridge::ShowCrossAds(engine::RectTransform* container, float scale, float /*delayShow*/) {
  if (!container) return;
  container->GetTransform().SetLocalScale({scale, scale, scale});
  // The placeholder drawn in the editor gives way to the panel.
  if (auto* placeholder = container->GetComponent<engine::UiImage>())
    container->GetEngine().Destroy(placeholder);
}
