/*
 * Fetches a native ad, fills the card with it and records its impression when it first becomes
 * visible. The service's answer is posted to the main thread, where Loaded stores it; Refresh then
 * decides from ad_ and disabled_ whether the card shows. Posted work holds a Ref to the holder and
 * does nothing once the holder is gone.
 */
#include "services/NativeAdHolder.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "game/PlayEvents.h"
#include "services/OutsideServices.h"

namespace {
engine::ComponentRegistration<NativeAdHolder> registration("NativeAdHolder");

constexpr int kPictures = 4;  // UI/Ads/Picture0 to Picture3
}  // namespace

void NativeAdHolder::Describe(engine::FieldList<NativeAdHolder>& f) {
  f.Field("card", &NativeAdHolder::card)
      .Field("picture", &NativeAdHolder::picture)
      .Field("title", &NativeAdHolder::title)
      .Field("advertiser", &NativeAdHolder::advertiser)
      .Field("canvas", &NativeAdHolder::canvas)
      .Field("fetchOnFirstFrame", &NativeAdHolder::fetchOnFirstFrame);
}

void NativeAdHolder::OnFirstFrame() {
  Refresh();
  if (fetchOnFirstFrame) FetchAd();
}

void NativeAdHolder::FetchAd() {
  auto* outside = GetEngine().FindService<OutsideServices>();
  // A loaded ad is never cleared, so a holder takes one ad at most. A failed load resets
  // fetching_, and a later call may try again.
  if (ad_ || fetching_ || !outside) return;
  auto& service = outside->Get().nativeAds;
  if (!service) return;
  fetching_ = true;
  service->Load([outside, self = engine::Ref<NativeAdHolder>(this)](
                    std::optional<outside::NativeAd> ad, std::optional<outside::AdError> error) {
    outside->ContinueOnMainThread([self, ad, error] {
      if (self) self->Loaded(ad, error);
    });
  });
}

void NativeAdHolder::Loaded(std::optional<outside::NativeAd> ad,
                            std::optional<outside::AdError> error) {
  fetching_ = false;
  if (!ad) {
    engine::LogInfo("Native ad failed to load: " +
                    (error ? error->ToString() : std::string("no ad")));
    PlayEvents::Ad("native", "failed");
    return;
  }
  ad_ = ad;
  impressionRecorded_ = false;
  if (title) title->text = ad->title;
  if (advertiser) advertiser->text = ad->advertiser;
  // The remainder keeps the number within the pictures there are: 6 % 4 is 2, which loads
  // Picture2.
  if (picture)
    picture->SetSprite(GetEngine().GetResources().Load<engine::Sprite>(
        "UI/Ads/Picture" + std::to_string(ad->picture % kPictures)));
  PlayEvents::Ad("native", "loaded");
  Refresh();
}

void NativeAdHolder::DisableAd(bool disable) {
  disabled_ = disable;
  Refresh();
}

void NativeAdHolder::Refresh() {
  bool visible = ad_ && !disabled_;
  if (card) card->SetActive(visible);
  // An ad counts once, however often it is hidden and shown again. One that loads while the holder
  // is disabled counts only when DisableAd(false) reveals it.
  if (!visible || impressionRecorded_) return;
  impressionRecorded_ = true;
  PlayEvents::Ad("native", "shown");
  auto* outside = GetEngine().FindService<OutsideServices>();
  if (!outside || !outside->Get().nativeAds) return;
  outside->Get().nativeAds->RecordImpression(
      ad_->id, [outside, self = engine::Ref<NativeAdHolder>(this)](const outside::AdValue& value) {
        outside->ContinueOnMainThread([self, value] {
          if (!self) return;
          for (const auto& listener : self->paidListeners_) listener(value);
        });
      });
}
