#include "crossads/CrossAdsManager.h"

namespace {
engine::ComponentRegistration<CrossAdsManager> registration("CrossAdsManager");
}  // namespace

void CrossAdsManager::InitCrossAds(const outside::ConfigValue& value) {
  engine::LogWarning("CrossAdsManager: a cross-promotion list of " +
                     std::to_string(value.StringValue.value_or("").size()) +
                     " characters arrived; cross-promotion is not built yet");
}

void CrossAdsManager::ShowCrossAds(engine::RectTransform*, float) {
  engine::LogWarning("CrossAdsManager: cross-promotion is not built yet; no panel");
}
