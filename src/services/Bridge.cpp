#include "services/Bridge.h"

#include "engine/core/Engine.h"

engine::Ref<Bridge> Bridge::instance;

namespace {
engine::ComponentRegistration<Bridge> registration("Bridge");
}  // namespace

Bridge* Bridge::Instance() { return instance.get(); }

void Bridge::OnCreate() {
  if (!instance) instance = this;
}

// Ads and analytics are forwarded once the ad manager and the services
// manager exist; until then these requests reach no service.
void Bridge::ShowInterstitialAd(bool) {}
void Bridge::SendEventLoadLevel(int) {}
