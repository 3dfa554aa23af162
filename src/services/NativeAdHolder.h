#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "outside/NativeAds.h"

// A native ad's place in a screen: it fetches an ad from the native-ad
// service and shows it as a small card (picture, title, "Ad" badge) while it
// has one and is not disabled. Placed from the template "UI/Ads/NativeAdHolder".
class NativeAdHolder : public engine::Component {
 public:
  engine::Ref<engine::GameObject> card;  // shown while an ad is loaded and the holder enabled
  engine::Ref<engine::UiImage> picture;
  engine::Ref<engine::Text> title, advertiser;
  engine::Ref<engine::Canvas> canvas;  // the canvas it draws in; screens may set it
  bool fetchOnFirstFrame = true;

  // Asks the service for an ad, unless one is loaded or on its way.
  void FetchAd();
  // true hides the ad; false shows it once one is loaded.
  void DisableAd(bool disable);
  bool IsLoaded() const { return ad_.has_value(); }
  // Called on the main thread with what each impression of this holder earned.
  void AddPaidListener(std::function<void(const outside::AdValue&)> listener) {
    paidListeners_.push_back(std::move(listener));
  }

  static void Describe(engine::FieldList<NativeAdHolder>& f);

 protected:
  void OnFirstFrame() override;

 private:
  void Loaded(std::optional<outside::NativeAd> ad, std::optional<outside::AdError> error);
  void Refresh();

  std::optional<outside::NativeAd> ad_;
  bool fetching_ = false;
  bool disabled_ = false;
  bool impressionRecorded_ = false;
  std::vector<std::function<void(const outside::AdValue&)>> paidListeners_;
};
