#pragma once

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/EaseCurve.h"
#include "engine/ui/Text.h"
#include "game/Callback.h"

// The cross-promotion panel of the "CrossAds/CrossAds" template: a video frame
// over the name of the promoted app; its button runs ClickCrossAds.
class CrossAdsPanel : public engine::Component {
 public:
  engine::Ref<engine::Transform> parent;
  engine::Ref<engine::Text> textGameName;
  engine::Ref<engine::GameObject> viewFrame;
  engine::Ref<engine::GameObject> objCrossAds;
  engine::EaseCurve curveIn;
  Callback<> OnClickCross;

  void ClickCrossAds() {
    if (OnClickCross) OnClickCross();
  }

  static void Describe(engine::FieldList<CrossAdsPanel>& f);
};
