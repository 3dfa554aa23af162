/*
 * Keeps interstitial and rewarded ads loaded and shows them through the mediation service, turning
 * to the fallback service when none is ready. OnCreate reads the settings, OnFirstFrame starts the
 * services, and the end of mediation's start-up registers the events and requests the first ads,
 * after a header bid if there is a bidder. Each hidden, undisplayable or failed ad leads to
 * another load. Callbacks that need the manager are wrapped by Relay, while shows and rewards wait
 * in ExecuteOnMainThread until OnUpdate runs them.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "game/PlayEvents.h"
#include "services/AdsManagerGate.h"
#include "services/OutsideServices.h"

namespace {
engine::ComponentRegistration<AdsManager> registration("AdsManager");

using outside::FullScreenFormat;
}  // namespace

float AdsManager::GameTime() const {
  return static_cast<float>(GetEngine().GetTime().GameTime());
}

outside::ServiceSet& AdsManager::Services() {
  return GetEngine().Service<OutsideServices>().Get();
}

void AdsManager::OnCreate() {
  SingletonServices::OnCreate();
  // If the owner is already going away after the base call, gate_ stays null and no handler is
  // registered; OnDestroy allows for both.
  if (Owner().IsDestroying()) return;
  gate_ = std::make_shared<Gate>(this);
  // Creation counts as a show, so even the first interstitial has to wait out adDuration unless
  // the caller ignores it.
  lastTimeShowAd = lastTimeShowFullScreenAd = GameTime();
  // The settings are read before the handler is registered, because the check below needs
  // appOpenAdUnitId.
  LoadMediationSettings();
  LoadSecondAdsSettings();
  LoadFallbackAdsSettings();
  auto& second = Services().secondAds;
  if (!appOpenAdUnitId.empty() && second)
    appStateHandler_ = second->AddAppStateChanged(Relay<outside::AppState>(
        [](AdsManager& ads, outside::AppState state) { ads.OnAppStateChanged(state); }));
}

void AdsManager::OnFirstFrame() {
  InitializeMediation();
  InitializeSecondAds();
  InitializeFallbackAds();
}

void AdsManager::OnUpdate() {
  // Jobs queued by the show and reward methods take effect here, not in the call that queued them.
  ExecuteOnMainThread.RunAll();
}

void AdsManager::OnDestroy() {
  if (gate_) gate_->Close();
  SingletonServices::OnDestroy();
  if (appStateHandler_) {
    // Looked up with FindService and tested for null, because the outside services may no longer
    // exist when this component is destroyed.
    if (auto* outside = GetEngine().FindService<OutsideServices>())
      if (auto& second = outside->Get().secondAds) second->RemoveAppStateChanged(appStateHandler_);
    appStateHandler_ = 0;
  }
}

void AdsManager::LoadMediationSettings() {
  mediationSettings = BRINDLE::AdsSettings::MediationSettings::Settings();
  // Without settings the fields keep the values they had. An empty unit id then switches that
  // format off: no events are set, nothing is loaded and it is never reported ready.
  if (!mediationSettings) return;
  mediationSdkKey = mediationSettings->mediationSdkKey;
  isShowMediationDebugger = mediationSettings->showMediationDebugger;
  interstitialAdUnitId = mediationSettings->androidInterstitialAdUnitID;
  rewardedAdUnitId = mediationSettings->androidRewardedAdUnitID;
}

void AdsManager::LoadSecondAdsSettings() {
  secondAdsSettings = BRINDLE::AdsSettings::SecondAdsSettings::Settings();
  if (!secondAdsSettings) return;
  useCollapsibleBanner = secondAdsSettings->useCollapsibleBanner;
  testDeviceId = secondAdsSettings->testDeviceId;
  appOpenAdUnitId = secondAdsSettings->androidAppOpenAdUnitID;
  bannerAdUnitId = secondAdsSettings->androidBannerAdUnitID;
}

void AdsManager::LoadFallbackAdsSettings() {
  fallbackAdsSettings = BRINDLE::AdsSettings::FallbackAdsSettings::Settings();
  if (!fallbackAdsSettings) return;
  fallbackAdsGameId = fallbackAdsSettings->androidGameID;
  fallbackInterstitialAdUnitId = fallbackAdsSettings->androidInterstitialAdUnitID;
  fallbackRewardedAdUnitId = fallbackAdsSettings->androidRewardedAdUnitID;
}

void AdsManager::InitializeMediation() {
  auto& mediation = Services().mediation;
  // The bidder is set up before mediation starts, because the first ad requests in the callback
  // below already go through it.
  if (auto& bidder = Services().headerBidding) {
    bidder->Initialize(headerBiddingAppId);
    bidder->SetTesting(false);
    bidder->SetLogging(true);
    bidder->SetUseGeolocation(true);
    bidder->SetMraidPolicy("custom");
    if (mediation) bidder->SetBiddingNetwork(mediation->PlatformName());
    bidder->SetSupportedMraidVersions({"1.0", "2.0", "3.0"});
  }
  // Comes after the bidder's setup, which therefore happens even when mediation is absent or
  // already initialized.
  if (isInitializedMediation || !mediation) return;
  mediation->SetSdkKey(mediationSdkKey);
  mediation->Initialize(Relay<>([](AdsManager& ads) {
    engine::LogInfo("Ad mediation SDK initialized");
    ads.InitializeInterstitialAd();
    ads.InitializeRewardedAd();
    if (ads.isShowMediationDebugger) ads.ShowMediationDebugger();
    ads.isInitializedMediation = true;
  }));
}

void AdsManager::ShowMediationDebugger() {
  if (auto& mediation = Services().mediation) mediation->ShowDebugger();
}

// Builds the events for either format. The lambdas run long after this call returns, so rewarded
// is captured by value and picks the matching handler each time.
outside::MediationEvents AdsManager::MediationListeners(FullScreenFormat format) {
  bool rewarded = format == FullScreenFormat::Rewarded;
  using Unit = const std::string&;
  using Info = const outside::ImpressionData&;
  using Error = const outside::AdError&;
  outside::MediationEvents events;
  events.loaded = Relay<Unit, Info>([rewarded](AdsManager& ads, Unit, Info) {
    rewarded ? ads.OnRewardedAdLoadedEvent() : ads.OnInterstitialAdLoadedEvent();
  });
  events.loadFailed = Relay<Unit, Error>([rewarded](AdsManager& ads, Unit, Error error) {
    rewarded ? ads.OnRewardedAdLoadFailedEvent(error) : ads.OnInterstitialAdLoadFailedEvent(error);
  });
  events.displayed = Relay<Unit, Info>([rewarded](AdsManager&, Unit, Info) {
    PlayEvents::Ad(rewarded ? "rewarded" : "interstitial", "shown");
  });
  // A lambda that does nothing rather than an unset function, since calling an empty std::function
  // throws.
  events.clicked = [](Unit, Info) {};
  events.hidden = Relay<Unit, Info>([rewarded](AdsManager& ads, Unit, Info) {
    rewarded ? ads.OnRewardedAdHiddenEvent() : ads.OnInterstitialAdHiddenEvent();
  });
  events.displayFailed = Relay<Unit, Error, Info>([rewarded](AdsManager& ads, Unit, Error, Info) {
    rewarded ? ads.OnRewardedAdDisplayFailedEvent() : ads.OnInterstitialAdDisplayFailedEvent();
  });
  events.revenuePaid = Relay<Unit, Info>(
      [](AdsManager& ads, Unit unit, Info info) { ads.TrackRevenue(unit, info); });
  // Interstitials earn nothing, so their rewardReceived stays unset.
  if (rewarded)
    events.rewardReceived = Relay<Unit, const outside::AdReward&, Info>(
        [](AdsManager& ads, Unit, const outside::AdReward&, Info) {
          ads.OnRewardedAdReceivedRewardEvent();
        });
  return events;
}

void AdsManager::InitializeInterstitialAd() {
  if (interstitialAdUnitId.empty()) return;
  // The events go in before the first load is requested, so that even an immediate answer finds
  // its handlers.
  Services().mediation->SetEvents(FullScreenFormat::Interstitial,
                                  MediationListeners(FullScreenFormat::Interstitial));
  // Only the first request takes a header bid; later ones, such as those after a hidden or failed
  // ad, call LoadInterstitialAd directly. Rewarded ads follow the same pattern with their own
  // flag.
  if (!isFirstVideoInterstitialRequest) {
    LoadInterstitialAd();
    return;
  }
  isFirstVideoInterstitialRequest = false;
  BidThenLoad(FullScreenFormat::Interstitial, interstitialAdUnitId, headerBiddingInterstitialSlotId,
              interstitialVideoAdRequest, &AdsManager::LoadInterstitialAd);
}

void AdsManager::InitializeRewardedAd() {
  if (rewardedAdUnitId.empty()) return;
  Services().mediation->SetEvents(FullScreenFormat::Rewarded,
                                  MediationListeners(FullScreenFormat::Rewarded));
  if (!isFirstRewardedVideoRequest) {
    LoadRewardedAd();
    return;
  }
  isFirstRewardedVideoRequest = false;
  BidThenLoad(FullScreenFormat::Rewarded, rewardedAdUnitId, headerBiddingRewardedSlotId,
              rewardedVideoAdRequest, &AdsManager::LoadRewardedAd);
}

// Loads the ad whether the bid succeeds or fails: the answer is attached to the ad unit as a local
// extra parameter, under the response key or the error key, and load runs next. Without a bidder
// the load starts at once, so a missing bidder never blocks ads.
void AdsManager::BidThenLoad(FullScreenFormat format, const std::string& adUnitId,
                             const std::string& slotId, std::optional<VideoAdRequest>& request,
                             void (AdsManager::*load)()) {
  auto& bidder = Services().headerBidding;
  if (!bidder) {
    (this->*load)();
    return;
  }
  request = VideoAdRequest{320, 480, slotId};
  // The relayed lambda holds its own copy of adUnitId, since the answer can come after this method
  // has returned. The key is kept as a bare pointer, so it has to point to text that lives as
  // long, as the two constants do.
  auto handOver = [this, format, adUnitId, load](const char* key) {
    return Relay<const std::string&>(
        [format, adUnitId, load, key](AdsManager& ads, const std::string& value) {
          // Has to precede the load, or the ad request would go out without the bid result.
          ads.Services().mediation->SetLocalExtraParameter(format, adUnitId, key, value);
          (ads.*load)();
        });
  };
  bidder->RequestVideoAd(request->width, request->height, request->slotId,
                         handOver(outside::kBidResponseKey), handOver(outside::kBidErrorKey));
}

void AdsManager::LoadInterstitialAd() {
  engine::LogInfo("Load Interstitial Ad");
  Services().mediation->Load(FullScreenFormat::Interstitial, interstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
  engine::LogInfo("Load Rewarded Ad");
  Services().mediation->Load(FullScreenFormat::Rewarded, rewardedAdUnitId);
}

void AdsManager::RetryAfterBackOff(int attempt, void (AdsManager::*load)()) {
  // Doubles the wait with each failure in a row: attempt 1 waits 2 seconds, attempt 2 waits 4,
  // attempt 3 waits 8. From attempt 6 on it stays at 64. Callers raise their counter first, so the
  // shortest wait is 2.
  float delay = std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
  // The lambda captures nothing and takes its data as parameters, because a coroutine copies
  // parameters into its own frame. Captures would stay in the temporary lambda object, which is
  // gone when the wait ends.
  StartRoutine([](AdsManager* ads, float seconds, void (AdsManager::*retry)()) -> engine::Routine {
    co_await engine::WaitForSeconds(seconds);
    (ads->*retry)();
  }(this, delay, load));
}

void AdsManager::OnInterstitialAdLoadedEvent() {
  engine::LogInfo("OnInterstitialAdLoaded");
  PlayEvents::Ad("interstitial", "loaded");
  // A successful load ends the run of failures, so the next failure starts again at 2 seconds.
  retryInterstitialAttempt = 0;
}

void AdsManager::OnInterstitialAdLoadFailedEvent(const outside::AdError& error) {
  engine::LogInfo("OnInterstitialAdLoadFailed: " + error.ToString());
  PlayEvents::Ad("interstitial", "failed");
  RetryAfterBackOff(++retryInterstitialAttempt, &AdsManager::LoadInterstitialAd);
}

void AdsManager::OnInterstitialAdDisplayFailedEvent() {
  // Reloads at once, without back-off, and leaves lastTimeShowAd alone, so an ad that was never
  // seen does not restart the interval.
  LoadInterstitialAd();
}

void AdsManager::OnInterstitialAdHiddenEvent() {
  PlayEvents::Ad("interstitial", "closed");
  // The interval runs from the closing of an ad, so time spent watching does not count towards it.
  lastTimeShowAd = GameTime();
  LoadInterstitialAd();
}

void AdsManager::OnRewardedAdLoadedEvent() {
  engine::LogInfo("OnRewardedAdLoaded");
  PlayEvents::Ad("rewarded", "loaded");
  retryRewardedAttempt = 0;
}

void AdsManager::OnRewardedAdLoadFailedEvent(const outside::AdError& error) {
  engine::LogInfo("OnRewardedAdLoadFailed: " + error.ToString());
  PlayEvents::Ad("rewarded", "failed");
  RetryAfterBackOff(++retryRewardedAttempt, &AdsManager::LoadRewardedAd);
}

void AdsManager::OnRewardedAdDisplayFailedEvent() {
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdHiddenEvent() {
  PlayEvents::Ad("rewarded", "closed");
  // A rewarded ad also restarts the interval that ShowInterstitialAd checks.
  lastTimeShowAd = GameTime();
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedRewardEvent() {
  engine::LogInfo("Rewarded ad received reward");
  PlayEvents::Ad("rewarded", "rewarded");
  // Queued so that the reward is given in OnUpdate and not inside the service's callback. The Ref
  // is tested when the job runs, as the manager may have been destroyed in between.
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this)] {
    if (!self || !self->OnRewardEarned) return;
    // Emptied before the call, so a second reward event for the same ad finds nothing to pay.
    Callback<> reward = std::exchange(self->OnRewardEarned, nullptr);
    reward();
  });
}

bool AdsManager::IsInterstitialAdReady() {
  auto& mediation = Services().mediation;
  // True implies that mediation exists and the unit id is set, which is why the show methods use
  // the service without another check.
  return mediation && !interstitialAdUnitId.empty() &&
         mediation->IsReady(FullScreenFormat::Interstitial, interstitialAdUnitId);
}

bool AdsManager::IsRewardedAdReady() {
  auto& mediation = Services().mediation;
  return mediation && !rewardedAdUnitId.empty() &&
         mediation->IsReady(FullScreenFormat::Rewarded, rewardedAdUnitId);
}

void AdsManager::ShowInterstitialAd(bool ignoreAdDuration) {
  // Checked at the time of the call, and a refused request is dropped, not postponed. With an
  // adDuration of 30 and the last ad closed at 100, a call at 129 does nothing and one at 130 goes
  // ahead.
  if (!ignoreAdDuration && GameTime() - lastTimeShowAd < adDuration) return;
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this)] {
    if (!self) return;
    // Stamped before it is known which service will show the ad, so the fallback path counts too.
    self->lastTimeShowFullScreenAd = self->GameTime();
    if (self->IsInterstitialAdReady())
      self->Services().mediation->Show(FullScreenFormat::Interstitial, self->interstitialAdUnitId);
    else
      self->FallbackAdsShowInterstitialAd();
  });
}

void AdsManager::ShowRewardedAd(Callback<> OnCompleted) {
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this), OnCompleted] {
    if (!self) return;
    self->lastTimeShowFullScreenAd = self->GameTime();
    bool ready = self->IsRewardedAdReady();
    // Stored before either service is asked to show, so that the reward event finds it. A newer
    // request replaces a completion that has not been paid yet.
    self->OnRewardEarned = OnCompleted;
    if (ready)
      self->Services().mediation->Show(FullScreenFormat::Rewarded, self->rewardedAdUnitId);
    else
      self->FallbackAdsShowRewardedAd();
  });
}
