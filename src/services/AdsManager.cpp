#include "services/AdsManager.h"

namespace {
engine::ComponentRegistration<AdsManager> registration("AdsManager");
}  // namespace

void AdsManager::ShowBannerAd() { engine::LogWarning("AdsManager: no ad service; no banner"); }

void AdsManager::HideBannerAd() {}

void AdsManager::ShowInterstitialAd(bool) {
  engine::LogWarning("AdsManager: no ad service; the interstitial is not shown");
}

void AdsManager::ShowRewardedAd(Callback<>) {
  engine::LogWarning("AdsManager: no ad service; the rewarded ad is not shown and pays nothing");
}
