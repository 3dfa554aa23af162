// The second ad service's app-open ad and banner, and the revenue reports.
#include <sstream>

#include "game/PlayEvents.h"
#include "services/AdsManager.h"
#include "services/AdsManagerGate.h"
#include "services/OutsideServices.h"

// The request configuration is handed over before Initialize, so that it is in place when the
// first ads are requested from the answer below.
void AdsManager::InitializeSecondAds() {
  auto& second = Services().secondAds;
  if (isInitializedSecondAds || !second) return;
  engine::LogInfo("Second ad service initializing");
  second->SetiOSAppPauseOnBackground(true);
  outside::RequestConfiguration configuration;
  configuration.testDeviceIds.push_back("SIMULATOR");
  // The configured device is added to the simulator entry, not put in its place; an empty setting
  // adds nothing.
  if (!testDeviceId.empty()) configuration.testDeviceIds.push_back(testDeviceId);
  configuration.childDirected = outside::RequestConfiguration::ChildDirected::Unspecified;
  second->SetRequestConfiguration(configuration);
  using Status = std::optional<std::vector<outside::AdapterStatus>>;
  second->Initialize(Relay<Status>([](AdsManager& ads, Status status) {
    // A missing status means failure: both flags stay as they were, so a later call can initialize
    // again. An empty adapter list is still a success.
    if (!status) {
      engine::LogError("Second ad service initialization failed");
      return;
    }
    for (const outside::AdapterStatus& adapter : *status)
      engine::LogInfo("Adapter " + adapter.name + " is " + adapter.state);
    // Two calls made before the first answer both pass the isInitializedSecondAds test above. This
    // second flag makes the later answer skip the loads, so the app-open ad and the banner are
    // started once.
    if (!ads.isLoadSecondAds) {
      ads.LoadAppOpenAd();
      ads.CreateBannerView();
      ads.isLoadSecondAds = true;
    }
    engine::LogInfo("Second ad service initialization complete");
    ads.isInitializedSecondAds = true;
  }));
}

// Only a return to the foreground matters. The show is queued, so it runs on the main thread
// whatever thread reports the state, and passing false keeps the adDuration interval in force.
void AdsManager::OnAppStateChanged(outside::AppState state) {
  engine::LogInfo(std::string("App State is ") + outside::AppStateName(state));
  if (state != outside::AppState::Foreground) return;
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this)] {
    if (self) self->ShowAppOpenAd(false);
  });
}

// At most one app-open ad is held. The old one is destroyed before the request goes out, so none
// is available until the answer arrives, and none after a failure.
void AdsManager::LoadAppOpenAd() {
  auto& second = Services().secondAds;
  if (appOpenAdUnitId.empty() || !second) return;
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  engine::LogInfo("Loading the app open ad.");
  using Ad = std::shared_ptr<outside::AppOpenAd>;
  using Error = std::optional<outside::AdError>;
  second->LoadAppOpenAd(
      appOpenAdUnitId, {}, Relay<Ad, Error>([](AdsManager& ads, Ad ad, Error error) {
        // Neither failure path retries. The next ShowAppOpenAd that gets past its interval test
        // finds no ad and starts a new load.
        if (error) {
          engine::LogInfo("App open ad failed to load with error: " + error->message);
          PlayEvents::Ad("app_open", "failed");
          return;
        }
        if (!ad) {
          engine::LogInfo("App open ad failed to load.");
          PlayEvents::Ad("app_open", "failed");
          return;
        }
        engine::LogInfo("App Open ad loaded. Please background the app and return.");
        PlayEvents::Ad("app_open", "loaded");
        ads.appOpenAd = ad;
        // Counted from the moment the answer is handled, not from the request. With the four-hour
        // timeout, an ad loaded at 10:00 can be shown until just before 14:00; the comparison in
        // IsAppOpenAdAvailable is strict.
        ads.appOpenExpireTime = ads.Now() + ads.APPOPEN_TIMEOUT;
        // Two steps on purpose: Relay reaches the main thread, and the queue then puts the load
        // off. On the main thread Relay calls straight through, so without the queue LoadAppOpenAd
        // would destroy the ad while its own callback is still running.
        auto reload = ads.Relay<>([](AdsManager& self) {
          self.ExecuteOnMainThread.Enqueue([ref = engine::Ref<AdsManager>(&self)] {
            if (ref) ref->LoadAppOpenAd();
          });
        });
        ad->OnAdFullScreenContentClosed = ads.Relay<>([reload](AdsManager&) {
          PlayEvents::Ad("app_open", "closed");
          reload();
        });
        // Needs no Relay of its own, since reload already is one and may be called from any
        // thread.
        ad->OnAdFullScreenContentFailed = [reload](const outside::AdError&) { reload(); };
        // Relay copies the value into the call it passes on, so the service's reference need not
        // outlive this callback.
        ad->OnAdPaid =
            ads.Relay<const outside::AdValue&>([](AdsManager& self, const outside::AdValue& value) {
              self.AppOpenAdHandleAdPaidEvent(value);
            });
        ad->OnAdFullScreenContentOpened =
            ads.Relay<>([](AdsManager&) { PlayEvents::Ad("app_open", "shown"); });
        ad->OnAdImpressionRecorded = ad->OnAdClicked = [] {};
      }));
}

bool AdsManager::IsAppOpenAdAvailable() {
  return appOpenAd && appOpenAd->CanShowAd() && Now() < appOpenExpireTime;
}

// The interval is measured in game time from lastTimeShowFullScreenAd. With adDuration 30 and a
// last time of 100, a call at 129 returns and one at 130 goes on. ignoreAdDuration skips only this
// test, not the one for an available ad.
void AdsManager::ShowAppOpenAd(bool ignoreAdDuration) {
  if (appOpenAdUnitId.empty()) return;
  if (!ignoreAdDuration && GameTime() - lastTimeShowFullScreenAd < adDuration) return;
  if (IsAppOpenAdAvailable()) {
    engine::LogInfo("Show AppOpen Ad");
    appOpenAd->Show();
    return;
  }
  engine::LogError("AppOpen ad is not ready yet.");
  // This call shows nothing, but the new load lets a later one succeed. An expired ad is replaced
  // the same way.
  LoadAppOpenAd();
}

// bannerView is the newest view and currentBannerView the last one that loaded. The new view is
// built beside the old one, which stays on screen until the new one has an ad. Each load answer,
// good or bad, starts the wait that leads back here.
void AdsManager::CreateBannerView() {
  auto& second = Services().secondAds;
  if (!second) return;
  // A view whose load failed is never shown or used again.
  if (bannerView && bannerView != currentBannerView) bannerView->Destroy();
  bannerView =
      second->CreateBannerView(bannerAdUnitId, second->AnchoredAdaptiveBannerSizeWithFullWidth(),
                               outside::AdPosition::Bottom);
  // The view stores this handler, so a shared pointer captured in it would form a cycle and keep
  // the view alive for good.
  std::weak_ptr<outside::BannerView> view = bannerView;
  bannerView->OnBannerAdLoaded = Relay<>([view](AdsManager& ads) {
    engine::LogInfo("Banner was loaded.");
    PlayEvents::Ad("banner", "loaded");
    ads.ExecuteOnMainThread.Enqueue([ref = engine::Ref<AdsManager>(&ads), view] {
      AdsManager* self = ref.get();
      if (!self) return;
      // False on the first load, when there is no current view, and when the current view itself
      // reports another load. Without the second test a view that reloads would be destroyed while
      // in use.
      if (self->currentBannerView && self->currentBannerView != view.lock()) {
        self->currentBannerView->Hide();
        self->currentBannerView->Destroy();
      }
      // From here both pointers name the same view, which is how the next CreateBannerView knows
      // not to destroy it as a failed one.
      self->currentBannerView = self->bannerView;
      PlayEvents::Ad("banner", "shown");
      self->RestartBannerRefresh();
    });
  });
  bannerView->OnBannerAdLoadFailed =
      Relay<const outside::AdError&>([](AdsManager& ads, const outside::AdError& error) {
        engine::LogInfo("Failed to load banner. Error: " + error.ToString());
        PlayEvents::Ad("banner", "failed");
        // The previous banner is left alone, and the next attempt comes after the same
        // bannerRefreshTime as after a success.
        ads.ExecuteOnMainThread.Enqueue([ref = engine::Ref<AdsManager>(&ads)] {
          if (ref) ref->RestartBannerRefresh();
        });
      });
  bannerView->OnAdFullScreenContentOpened = bannerView->OnAdFullScreenContentClosed = [] {};
  bannerView->OnAdPaid = Relay<const outside::AdValue&>(
      [](AdsManager& ads, const outside::AdValue& value) { ads.BannerAdHandleAdPaidEvent(value); });
  LoadBannerAd();
}

// Uses bannerView without a test, so it must be set first, as CreateBannerView does.
void AdsManager::LoadBannerAd() {
  engine::LogInfo("Loading the banner ad.");
  outside::AdRequest request;
  if (useCollapsibleBanner) request.extras["collapsible"] = "bottom";
  bannerView->LoadAd(request);
}

void AdsManager::StopBannerRefresh() {
  if (refreshBannerRoutine) StopRoutine(refreshBannerRoutine);
  refreshBannerRoutine = {};
}

// Stops any wait still pending before starting one, so repeated answers never leave two refreshes
// running side by side.
void AdsManager::RestartBannerRefresh() {
  StopBannerRefresh();
  refreshBannerRoutine = StartRoutine(RefreshBannerAd());
}

// One wait and one request, not a loop; the answer to the request starts the next round. With 15
// seconds, a banner loaded at 0 is followed by a request at 15, and if that is answered at 17 the
// next goes out at 32.
engine::Routine AdsManager::RefreshBannerAd() {
  co_await engine::WaitForRealSeconds(bannerRefreshTime);
  // Cleared before the new view is made, so that a RestartBannerRefresh set off by its answer does
  // not try to stop the routine that is still running.
  refreshBannerRoutine = {};
  CreateBannerView();
}

void AdsManager::ShowBannerAd() {
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this)] {
    if (!self || !self->bannerView) return;
    engine::LogInfo("Showing banner view.");
    self->bannerView->Show();
  });
}

void AdsManager::HideBannerAd() {
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this)] {
    if (!self) return;
    if (self->bannerView) {
      engine::LogInfo("Hiding banner view.");
      self->bannerView->Hide();
    }
    // A wait left running would end by requesting a new banner after this one was hidden.
    self->StopBannerRefresh();
  });
}

void AdsManager::ShowAdInspector() {
  auto& second = Services().secondAds;
  if (!second) return;
  engine::LogInfo("Opening ad Inspector.");
  using Error = std::optional<outside::AdError>;
  second->OpenAdInspector(Relay<Error>([](AdsManager&, Error error) {
    if (error)
      engine::LogInfo("Ad Inspector failed to open with error: " + error->ToString());
    else
      engine::LogInfo("Ad Inspector opened successfully.");
  }));
}

// Reports a mediation impression. The arguments are copied into the queued call. Analytics and
// attribution are independent: without analytics, attribution still gets both its ad revenue
// record and the token event.
void AdsManager::TrackRevenue(const std::string& adUnitId,
                              const outside::ImpressionData& impressionData) {
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this), adUnitId, impressionData] {
    if (!self) return;
    outside::ServiceSet& services = self->Services();
    double revenue = impressionData.Revenue;
    if (services.analytics) {
      std::string platform = services.mediation ? services.mediation->PlatformName() : "";
      services.analytics->LogEvent("ad_impression",
                                   {{"ad_platform", platform},
                                    {"ad_source", impressionData.NetworkName},
                                    {"ad_unit_name", impressionData.AdUnitIdentifier},
                                    {"ad_format", impressionData.AdFormat},
                                    {"value", revenue},
                                    {"currency", std::string("USD")}});
    }
    if (!services.attribution) return;
    services.attribution->TrackAdRevenue(
        {outside::kAdRevenueSourceMediation, revenue, "USD", impressionData.NetworkName,
         impressionData.AdUnitIdentifier, impressionData.Placement});
    services.attribution->TrackEvent({kRevenueEventToken, revenue, "USD"});
  });
}

// The service counts in millionths of the currency, so a value of 12500 is reported as 0.0125.
// Unlike TrackRevenue, the currency comes from the service and analytics gets nothing.
void AdsManager::TrackSecondAdsRevenue(const char* what, const outside::AdValue& adValue,
                                       std::function<std::string()> network) {
  ExecuteOnMainThread.Enqueue([self = engine::Ref<AdsManager>(this), what, adValue, network] {
    if (!self) return;
    // Single precision, as the service's own conversion does.
    double amount = static_cast<double>(static_cast<float>(adValue.Value) / 1000000.0f);
    // The adapter name is asked for here, in the queued call and after the manager has been found
    // alive, because the callers' functions use the manager through a bare pointer.
    outside::AdRevenue record{outside::kAdRevenueSourceSecondAds, amount, adValue.CurrencyCode,
                              network ? network() : "",           "",     ""};
    auto& attribution = self->Services().attribution;
    if (attribution) attribution->TrackAdRevenue(record);
    std::ostringstream text;
    text << what << record.revenue << " - " << record.network;
    engine::LogInfo(text.str());
    if (attribution) attribution->TrackEvent({kRevenueEventToken, amount, adValue.CurrencyCode});
  });
}

void AdsManager::AppOpenAdHandleAdPaidEvent(const outside::AdValue& adValue) {
  // The name comes from the ad held when the queued call runs. If that ad has been dropped by
  // then, the revenue is still reported, with an empty network name.
  TrackSecondAdsRevenue("Track App Open Ad Revenue: ", adValue, [this] {
    return appOpenAd ? appOpenAd->GetResponseInfo().adSourceName : std::string();
  });
}

void AdsManager::BannerAdHandleAdPaidEvent(const outside::AdValue& adValue) {
  TrackSecondAdsRevenue("Track Banner Ad Revenue: ", adValue, [this] {
    return bannerView ? bannerView->GetResponseInfo().adSourceName : std::string();
  });
}

void AdsManager::ImmersiveAdsHandleAdPaidEvent(const outside::AdValue& adValue) {
  // The manager holds no object for these ads to ask, so the network name stays empty.
  TrackSecondAdsRevenue("Track Immersive Ad Revenue: ", adValue, nullptr);
}
