#pragma once

#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"
#include "game/SingletonServices.h"

// The ad manager, so far only what the bridge and the services manager call.
// No ad service is connected yet: nothing is ever shown, no reward is ever
// paid, and every request says so in the log.
class AdsManager : public SingletonServices<AdsManager> {
 public:
  float adDuration = 30;         // seconds between interstitial and app-open ads
  float bannerRefreshTime = 15;  // seconds between banner refreshes

  bool IsInitialized() const { return false; }
  bool IsRewardedAdReady() const { return false; }
  bool IsInterstitialAdReady() const { return false; }
  void SetAdDuration(float time) { adDuration = time; }
  void SetBannerRefreshTime(float time) { bannerRefreshTime = time; }

  void ShowBannerAd();
  void HideBannerAd();
  void ShowInterstitialAd(bool ignoreAdDuration);
  void ShowRewardedAd(Callback<> OnCompleted);
};
