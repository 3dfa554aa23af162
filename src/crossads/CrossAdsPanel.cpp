/*
 * Registers the panel and exposes its parts, its easing curve and ClickCrossAds by name, so that a
 * template can fill the fields and bind the button.
 */
#include "crossads/CrossAdsPanel.h"

namespace {
engine::ComponentRegistration<CrossAdsPanel> registration("CrossAdsPanel");
}  // namespace

void CrossAdsPanel::Describe(engine::FieldList<CrossAdsPanel>& f) {
  f.Field("parent", &CrossAdsPanel::parent)
      .Field("textGameName", &CrossAdsPanel::textGameName)
      .Field("viewFrame", &CrossAdsPanel::viewFrame)
      .Field("objCrossAds", &CrossAdsPanel::objCrossAds)
      .Field("curveIn", &CrossAdsPanel::curveIn)
      .Method("ClickCrossAds", &CrossAdsPanel::ClickCrossAds);
}
