/*
 * Forwards show and hide requests, with the container set in the editor, to the Bridge instance;
 * while there is no instance, both calls do nothing.
 */
#include "crossads/CrossAdsEvent.h"

#include "services/Bridge.h"

namespace {
engine::ComponentRegistration<CrossAdsEvent> registration("CrossAdsEvent");
}  // namespace

void CrossAdsEvent::Describe(engine::FieldList<CrossAdsEvent>& f) {
  f.Field("container", &CrossAdsEvent::container).Field("scale", &CrossAdsEvent::scale);
}

void CrossAdsEvent::ShowCrossAds() {
  if (Bridge* bridge = Bridge::Instance()) bridge->ShowCrossAds(container.get(), scale, 0.5f);
}

void CrossAdsEvent::HideCrossAds() {
  if (Bridge* bridge = Bridge::Instance()) bridge->HideCrossAds(container.get());
}
