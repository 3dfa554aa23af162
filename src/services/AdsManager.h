#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"
#include "game/SingletonServices.h"
#include "outside/MainThreadQueue.h"
#include "outside/ServiceSet.h"
#include "services/AdsSettings.h"

class OutsideServices;

// The one manager of all advertising: interstitial and rewarded ads from the
// mediation service (with its header-bidding partner) and the fallback
// service, app-open and banner ads from the second service, and the revenue
// of every paid impression, native ads included.
//
// The services answer on threads of their own; every answer is carried to the
// main thread before it touches the manager, so that game time, delayed calls
// and the ad on screen are only ever changed there.
class AdsManager : public SingletonServices<AdsManager> {
 public:
  using Clock = std::chrono::system_clock;

  bool isInitializedMediation = false;
  bool isInitializedSecondAds = false;
  bool isInitializedFallbackAds = false;
  float adDuration = 30;  // seconds of game time between interstitial and app-open ads
  float lastTimeShowAd = 0;
  int retryInterstitialAttempt = 0;
  int retryRewardedAttempt = 0;
  std::string mediationSdkKey;
  bool isShowMediationDebugger = false;
  std::shared_ptr<BRINDLE::AdsSettings::MediationSettings> mediationSettings;
  std::shared_ptr<BRINDLE::AdsSettings::SecondAdsSettings> secondAdsSettings;
  std::shared_ptr<BRINDLE::AdsSettings::FallbackAdsSettings> fallbackAdsSettings;
  std::string appOpenAdUnitId, bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId, testDeviceId;
  std::shared_ptr<outside::AppOpenAd> appOpenAd;
  const std::chrono::hours APPOPEN_TIMEOUT{4};
  Clock::time_point appOpenExpireTime;
  std::shared_ptr<outside::BannerView> bannerView, currentBannerView;
  bool useCollapsibleBanner = false;
  float bannerRefreshTime = 15;  // seconds of real time between banner requests
  std::string fallbackAdsGameId, fallbackInterstitialAdUnitId, fallbackRewardedAdUnitId;
  Callback<> OnRewardEarned;
  outside::MainThreadQueue ExecuteOnMainThread;
  float lastTimeShowFullScreenAd = 0;
  const std::string headerBiddingAppId = "5c0d7f6e-2a41-4b8e-9f3a-1d6e8c2b7a90";
  const std::string headerBiddingInterstitialSlotId = "a3e1b9c4-7d52-4f0a-8e6b-2c9d4f1a7e35";
  const std::string headerBiddingRewardedSlotId = "e8f2c6a1-4b9d-4e7c-a3f5-9b1d7c2e6a48";
  bool isFirstVideoInterstitialRequest = true;
  bool isFirstRewardedVideoRequest = true;
  struct VideoAdRequest {
    int width = 0, height = 0;
    std::string slotId;
  };
  std::optional<VideoAdRequest> interstitialVideoAdRequest, rewardedVideoAdRequest;
  bool isLoadSecondAds = false;
  engine::RoutineHandle refreshBannerRoutine;

  // The attribution service's token for revenue events.
  static constexpr const char* kRevenueEventToken = "fw7rev";
  // The local date and time; tests move it.
  std::function<Clock::time_point()> Now = [] { return Clock::now(); };

  bool IsInitialized() const { return isInitializedMediation; }
  bool IsInterstitialAdReady();
  bool IsRewardedAdReady();
  void ShowInterstitialAd(bool ignoreAdDuration);
  // OnCompleted runs once, on the main thread, only when the reward is earned.
  void ShowRewardedAd(Callback<> OnCompleted);
  void SetAdDuration(float time) { adDuration = time; }
  void ShowMediationDebugger();

  void ShowBannerAd();
  void HideBannerAd();
  void ShowAppOpenAd(bool ignoreAdDuration);
  void SetBannerRefreshTime(float time) { bannerRefreshTime = time; }
  void ImmersiveAdsHandleAdPaidEvent(const outside::AdValue& adValue);
  void ShowAdInspector();

  void LoadFallbackAdsSettings();
  void InitializeFallbackAds();
  void FallbackAdsLoadAd();
  void FallbackAdsShowInterstitialAd();
  void FallbackAdsShowRewardedAd();
  // The fallback service's listener operations.
  void OnInitializationComplete();
  void OnInitializationFailed(outside::FallbackInitializationError error,
                              const std::string& message);
  void OnFallbackAdLoaded(const std::string& placementId);
  void OnFallbackAdFailedToLoad(const std::string& placementId, outside::FallbackLoadError error,
                                const std::string& message);
  void OnFallbackShowFailure(const std::string& placementId, outside::FallbackShowError error,
                             const std::string& message);
  void OnFallbackShowStart(const std::string& placementId);
  void OnFallbackShowClick(const std::string& placementId);
  void OnFallbackShowComplete(const std::string& placementId,
                              outside::ShowCompletionState showCompletionState);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  class Gate;
  class FallbackListener;

  void LoadMediationSettings();
  void LoadSecondAdsSettings();
  void InitializeMediation();
  void InitializeInterstitialAd();
  void LoadInterstitialAd();
  void InitializeRewardedAd();
  void LoadRewardedAd();
  void OnInterstitialAdLoadedEvent();
  void OnInterstitialAdLoadFailedEvent(const outside::AdError& error);
  void OnInterstitialAdDisplayFailedEvent();
  void OnInterstitialAdHiddenEvent();
  void OnRewardedAdLoadedEvent();
  void OnRewardedAdLoadFailedEvent(const outside::AdError& error);
  void OnRewardedAdDisplayFailedEvent();
  void OnRewardedAdHiddenEvent();
  void OnRewardedAdReceivedRewardEvent();
  // The first load of a format waits for the partner's bid.
  void BidThenLoad(outside::FullScreenFormat format, const std::string& adUnitId,
                   const std::string& slotId, std::optional<VideoAdRequest>& request,
                   void (AdsManager::*load)());
  void RetryAfterBackOff(int attempt, void (AdsManager::*load)());
  outside::MediationEvents MediationListeners(outside::FullScreenFormat format);

  void InitializeSecondAds();
  void OnAppStateChanged(outside::AppState state);
  void LoadAppOpenAd();
  bool IsAppOpenAdAvailable();
  void CreateBannerView();
  void LoadBannerAd();
  engine::Routine RefreshBannerAd();
  void RestartBannerRefresh();
  void StopBannerRefresh();
  void TrackRevenue(const std::string& adUnitId, const outside::ImpressionData& impressionData);
  void AppOpenAdHandleAdPaidEvent(const outside::AdValue& adValue);
  void BannerAdHandleAdPaidEvent(const outside::AdValue& adValue);
  // Reports a second-service or native impression; network names the adapter that served.
  void TrackSecondAdsRevenue(const char* what, const outside::AdValue& adValue,
                             std::function<std::string()> network);

  float GameTime() const;
  outside::ServiceSet& Services();
  // Wraps a service answer so that it reaches this manager on the main thread, and not
  // at all once the manager is gone.
  template <class... Args>
  std::function<void(Args...)> Relay(
      std::type_identity_t<std::function<void(AdsManager&, Args...)>> answer);

  std::shared_ptr<Gate> gate_;
  std::shared_ptr<FallbackListener> fallbackListener_;
  int appStateHandler_ = 0;
};
