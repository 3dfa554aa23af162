#pragma once

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/SingletonServices.h"
#include "outside/RemoteConfig.h"

// The cross-promotion manager, so far only what the bridge and the services
// manager call: the list is received but not read, and no panel is shown.
class CrossAdsManager : public SingletonServices<CrossAdsManager> {
 public:
  void InitCrossAds(const outside::ConfigValue& value);
  void ShowCrossAds(engine::RectTransform* container, float delayShow);
  void HideCrossAds() {}
};
