/*
 * Connects the ad holder in the level list to the rest of the UI. It receives the UI controller's
 * canvas at creation and a listener for paid events on the first frame.
 */
#include "ui/NativeAdCellView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "services/AdsManager.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<NativeAdCellView> registration("NativeAdCellView");
}  // namespace

void NativeAdCellView::Describe(engine::FieldList<NativeAdCellView>& f) {
  f.Field("nativeAd", &NativeAdCellView::nativeAd).Method("FetchAd", &NativeAdCellView::FetchAd);
}

void NativeAdCellView::OnCreate() {
  UIController* ui = UIController::instance.get();
  if (nativeAd && ui) nativeAd->canvas = ui->GetComponent<engine::Canvas>();
}

void NativeAdCellView::OnFirstFrame() {
  if (!nativeAd) return;
  nativeAd->AddPaidListener([](const outside::AdValue& value) {
    // The manager is looked up at each event, so an event that arrives while there is none is
    // dropped.
    if (AdsManager* ads = AdsManager::Instance()) ads->ImmersiveAdsHandleAdPaidEvent(value);
  });
}

void NativeAdCellView::FetchAd() {
  if (nativeAd) nativeAd->FetchAd();
  engine::LogInfo("FetchAd");
}
