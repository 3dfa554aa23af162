#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

// Places the cross-promotion panel on a screen, through the bridge.
class CrossAdsEvent : public engine::Component {
 public:
  void ShowCrossAds();
  void HideCrossAds();

  static void Describe(engine::FieldList<CrossAdsEvent>& f);

 private:
  engine::Ref<engine::RectTransform> container;
  float scale = 1;
};
