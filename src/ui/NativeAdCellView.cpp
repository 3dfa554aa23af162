#include "ui/NativeAdCellView.h"

#include "engine/core/Log.h"

namespace {
engine::ComponentRegistration<NativeAdCellView> registration("NativeAdCellView");
}  // namespace

void NativeAdCellView::Describe(engine::FieldList<NativeAdCellView>& f) {
  f.Method("FetchAd", &NativeAdCellView::FetchAd);
}

void NativeAdCellView::FetchAd() {
  engine::LogInfo("FetchAd");
}
