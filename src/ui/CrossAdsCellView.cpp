/*
 * Asks the linked cross-promotion panel to show itself on the cell's first frame, if one is set.
 */
#include "ui/CrossAdsCellView.h"

namespace {
engine::ComponentRegistration<CrossAdsCellView> registration("CrossAdsCellView");
}  // namespace

void CrossAdsCellView::Describe(engine::FieldList<CrossAdsCellView>& f) {
  f.Field("crossAds", &CrossAdsCellView::crossAds);
}

void CrossAdsCellView::OnFirstFrame() {
  if (crossAds) crossAds->ShowCrossAds();
}
