/*
 * Exercises the ad manager against fake ad services, which record what they are asked and let a
 * test fire their callbacks. The usual path is to start the manager, finish a service's
 * initialization, answer the bids, ask for an ad and run a frame so that the manager's queued work
 * is carried out; then the fakes' records are read. Pacing and load retries are measured in game
 * time, the banner cycle in real time, and the age of an app-open ad by a clock the test sets. The
 * last test builds its own engine to run without settings.
 */
#include <cmath>
#include <thread>

#include "services/ServicesFixture.h"

namespace {

using outside::FullScreenFormat;
using outside::ShowCompletionState;

// The ad manager on fakes, with the ad units of assets/*Settings.json.
struct AdsManagerTest : test::ServicesFixture {
  outside::fake::Mediation& mediation() { return *fakes.ads.mediation; }
  outside::fake::SecondAds& second() { return *fakes.ads.secondAds; }
  outside::fake::Fallback& fallback() { return *fakes.ads.fallback; }

  // The mediation service starts; the partner's bids are answered; one load per format follows.
  void StartMediation() {
    Start();
    mediation().FinishInit();
    for (auto& request : fakes.ads.headerBidding->requests) request.success("bid");
    engine->Frame();
  }
  // Readiness is keyed by format and unit id together. Without this call the fake has no mediated
  // ad, and shows go to the fallback.
  void Mediated(FullScreenFormat format) { mediation().ready[{format, Unit(format)}] = true; }
  std::string Unit(FullScreenFormat format) {
    return format == FullScreenFormat::Interstitial ? Ads().interstitialAdUnitId
                                                    : Ads().rewardedAdUnitId;
  }
  // Throws if the manager registered no listeners for the format, as happens when its ad unit is
  // empty.
  const outside::MediationEvents& Events(FullScreenFormat format) {
    return mediation().events.at(format);
  }
  // Game time stands still at a time scale of 0, so waiting in RunTo for a later time would then
  // never end.
  double Now() { return engine->GetTime().GameTime(); }
  // Runs frames until game time reaches t.
  void RunTo(double t) {
    while (Now() < t - 1e-6) engine->Frame();
  }
  // Asks for an interstitial and lets the manager's queue run.
  size_t InterstitialShowsAfterAsking(bool ignoreAdDuration) {
    // Counts both services, since either may take the show: 0 means that the pacing refused the
    // request, 1 that one ad was shown.
    size_t before = mediation().shows.size() + fallback().shows.size();
    Ads().ShowInterstitialAd(ignoreAdDuration);
    engine->Frame();
    return mediation().shows.size() + fallback().shows.size() - before;
  }
};

TEST_F(AdsManagerTest, StartsTheServicesOnItsFirstFrameWithTheSettings) {
  Start();
  auto& bidder = *fakes.ads.headerBidding;
  EXPECT_EQ(bidder.appId, Ads().headerBiddingAppId);
  EXPECT_EQ(bidder.testing, false);
  EXPECT_EQ(bidder.logging, true);
  EXPECT_EQ(bidder.geolocation, true);
  EXPECT_EQ(bidder.mraidPolicy, "custom");
  EXPECT_EQ(bidder.biddingNetwork, "fake-mediation");
  EXPECT_EQ(bidder.mraidVersions, (std::vector<std::string>{"1.0", "2.0", "3.0"}));
  EXPECT_EQ(mediation().sdkKey.size(), 86u);
  EXPECT_EQ(mediation().initializations.size(), 1u);
  ASSERT_TRUE(second().configuration);
  EXPECT_EQ(second().configuration->testDeviceIds, std::vector<std::string>{"SIMULATOR"});
  ASSERT_EQ(fallback().initializations.size(), 1u);
  EXPECT_EQ(fallback().initializations[0].gameId, "test-game");
  EXPECT_FALSE(fallback().initializations[0].testMode);
  EXPECT_EQ(second().appStateHandlers.size(), 1u) << "an app-open unit listens to the app state";
  EXPECT_FALSE(Ads().IsInitialized());

  // Initialization counts at once, without a frame, and asks for the two bids; no load may start
  // until they are answered.
  mediation().FinishInit();
  EXPECT_TRUE(Ads().IsInitialized());
  ASSERT_EQ(bidder.requests.size(), 2u) << "the first load of each format is bid for";
  EXPECT_EQ(bidder.requests[0].width, 320);
  EXPECT_EQ(bidder.requests[0].height, 480);
  EXPECT_EQ(bidder.requests[0].slotId, Ads().headerBiddingInterstitialSlotId);
  EXPECT_EQ(bidder.requests[1].slotId, Ads().headerBiddingRewardedSlotId);
  EXPECT_TRUE(mediation().loads.empty()) << "loads wait for the bids";
  // One bid succeeds and one fails, and both formats still load. The answer goes along as an
  // extra, under the response key or the error key.
  bidder.requests[0].success("bid-42");
  bidder.requests[1].failure("no bid");
  ASSERT_EQ(mediation().extras.size(), 2u);
  EXPECT_EQ(mediation().extras[0].key, outside::kBidResponseKey);
  EXPECT_EQ(mediation().extras[0].value, "bid-42");
  EXPECT_EQ(mediation().extras[1].key, outside::kBidErrorKey);
  EXPECT_EQ(mediation().LoadCount(FullScreenFormat::Interstitial), 1);
  EXPECT_EQ(mediation().LoadCount(FullScreenFormat::Rewarded), 1);
}

TEST_F(AdsManagerTest, InterstitialsArePacedByGameTimeSinceTheLastClose) {
  StartMediation();
  Mediated(FullScreenFormat::Interstitial);
  // Start-up counts like a last show, so the first ad has to wait out the interval too: 10 s are
  // too few, 30 are enough.
  double start = Ads().lastTimeShowAd;
  RunTo(start + 10);
  EXPECT_EQ(InterstitialShowsAfterAsking(false), 0u) << "10 s after start-up";
  RunTo(start + 30);
  EXPECT_EQ(InterstitialShowsAfterAsking(false), 1u) << "30 s after start-up";

  RunTo(100);
  Events(FullScreenFormat::Interstitial).hidden(Unit(FullScreenFormat::Interstitial), {});
  RunTo(110);
  EXPECT_EQ(InterstitialShowsAfterAsking(false), 0u) << "10 s after a close";
  EXPECT_EQ(InterstitialShowsAfterAsking(true), 1u) << "unless the interval is ignored";
  EXPECT_GE(Ads().lastTimeShowFullScreenAd, 110);

  Ads().SetAdDuration(60);  // as the remote "adduration" does
  // This is 31 s after the close at 100, enough for the earlier interval but not for 60. At 160 it
  // is enough, so the show at 110 did not restart the wait: counted from there, it would last
  // until 170.
  RunTo(131);
  EXPECT_EQ(InterstitialShowsAfterAsking(false), 0u);
  RunTo(160);
  EXPECT_EQ(InterstitialShowsAfterAsking(false), 1u);
}

TEST_F(AdsManagerTest, FailedLoadsBackOffFrom2To64SecondsOfGameTime) {
  StartMediation();
  auto fail = [&] {
    Events(FullScreenFormat::Rewarded)
        .loadFailed(Unit(FullScreenFormat::Rewarded), {204, "No Fill"});
  };
  // Game time from a failure to the retry it schedules.
  auto delayAfterFailure = [&] {
    // Reports a failed load and runs frames until the next one is asked for. The limit of 100 s
    // lies beyond the longest wait, and rounding takes off the part of a frame by which a retry
    // comes late.
    int loads = mediation().LoadCount(FullScreenFormat::Rewarded);
    double failedAt = Now();
    fail();
    while (mediation().LoadCount(FullScreenFormat::Rewarded) == loads && Now() < failedAt + 100)
      engine->Frame();
    return std::round(Now() - failedAt);
  };
  std::vector<double> delays;
  for (int i = 0; i < 7; ++i) delays.push_back(delayAfterFailure());
  // Each failure in a row doubles the wait until it reaches 64: the seventh would be 128 but is
  // held there.
  EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
  EXPECT_TRUE(Logged("OnRewardedAdLoadFailed: Error 204: No Fill"));

  Events(FullScreenFormat::Rewarded).loaded(Unit(FullScreenFormat::Rewarded), {});
  EXPECT_EQ(Ads().retryRewardedAttempt, 0);
  // The retry waits on game time. With that clock stopped, 10 s of frames bring no load, and the
  // whole 2 s are still to run once it goes on.
  engine->GetTime().SetTimeScale(0);
  int loads = mediation().LoadCount(FullScreenFormat::Rewarded);
  fail();
  engine->RunSeconds(10);
  EXPECT_EQ(mediation().LoadCount(FullScreenFormat::Rewarded), loads) << "frozen time waits";
  engine->GetTime().SetTimeScale(1);
  double resumedAt = Now();
  while (mediation().LoadCount(FullScreenFormat::Rewarded) == loads) engine->Frame();
  EXPECT_NEAR(Now() - resumedAt, 2, 0.05) << "a success starts again at 2";
}

TEST_F(AdsManagerTest, AReplacedPendingRewardPaysOnlyTheSecondCallerOnceOnTheMainThread) {
  StartMediation();
  Mediated(FullScreenFormat::Rewarded);
  const std::string unit = Unit(FullScreenFormat::Rewarded);
  int first = 0, second = 0;
  // Starts out as the id of no thread, so the comparison at the end also fails if the callback
  // never runs.
  std::thread::id paidOn;
  Ads().ShowRewardedAd([&] { ++first; });
  EXPECT_TRUE(mediation().shows.empty()) << "shown from the manager's next frame";
  engine->Frame();
  ASSERT_EQ(mediation().shows.size(), 1u);
  Events(FullScreenFormat::Rewarded).hidden(unit, {});  // closed early: no reward

  // Replaces the first callback, which is still pending because its ad was closed without a
  // reward.
  Ads().ShowRewardedAd([&] {
    ++second;
    paidOn = std::this_thread::get_id();
  });
  engine->Frame();
  ASSERT_EQ(mediation().shows.size(), 2u);
  // The reward comes in twice, from a thread other than the main one. Joining before the counters
  // are read rules out a race on them; the payment has to wait for the next frame and happen once.
  std::thread service([&] {
    Events(FullScreenFormat::Rewarded).rewardReceived(unit, {"coin", 1}, {});
    Events(FullScreenFormat::Rewarded).rewardReceived(unit, {"coin", 1}, {});
  });
  service.join();
  EXPECT_EQ(second, 0) << "nothing runs on the service's thread";
  engine->Frame();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(paidOn, std::this_thread::get_id());
  EXPECT_TRUE(Logged("Rewarded ad received reward"));
}

// One answer of the fallback: how the show ended and how many times the reward is then paid.
struct FallbackReward {
  ShowCompletionState state;
  int paid;
};
struct FallbackRewardTest : AdsManagerTest, ::testing::WithParamInterface<FallbackReward> {};

TEST_P(FallbackRewardTest,
       ARewardedAdWithoutAMediatedOneGoesToTheFallbackWhichPaysOnlyWhenCompleted) {
  StartMediation();
  fallback().FinishInit();
  int paid = 0;
  Ads().ShowRewardedAd([&] { ++paid; });
  engine->Frame();
  ASSERT_EQ(fallback().shows.size(), 1u);
  EXPECT_EQ(fallback().shows[0].first, "fallback-rewarded");
  int loads = fallback().LoadCount("fallback-rewarded");
  fallback().shows[0].second->OnFallbackShowComplete("fallback-rewarded", GetParam().state);
  engine->Frame();
  EXPECT_EQ(paid, GetParam().paid);
  EXPECT_EQ(fallback().LoadCount("fallback-rewarded"), loads + 1) << "reloaded in every case";
}

// Runs the test once per state: a completed show pays, while a skipped or unknown one is only
// followed by a reload.
INSTANTIATE_TEST_SUITE_P(States, FallbackRewardTest,
                         ::testing::Values(FallbackReward{ShowCompletionState::Completed, 1},
                                           FallbackReward{ShowCompletionState::Skipped, 0},
                                           FallbackReward{ShowCompletionState::Unknown, 0}));

TEST_F(AdsManagerTest, AFallbackInterstitialRestartsThePacingWhenAskedAndWhenDone) {
  StartMediation();
  fallback().FinishInit();
  RunTo(40);
  ASSERT_EQ(InterstitialShowsAfterAsking(false), 1u);
  ASSERT_EQ(fallback().shows.back().first, "fallback-interstitial");
  EXPECT_NEAR(Ads().lastTimeShowAd, 40, 0.05) << "stamped as it is asked for";
  RunTo(50);
  fallback().shows.back().second->OnFallbackShowComplete("fallback-interstitial",
                                                         ShowCompletionState::Completed);
  EXPECT_NEAR(Ads().lastTimeShowAd, 50, 0.05);
  engine->Frame();
  EXPECT_EQ(fallback().LoadCount("fallback-interstitial"), 2);
  // This is 35 s after the request but only 25 after the completion at 50, so the refusal shows
  // that the completion moved the stamp.
  RunTo(75);
  EXPECT_EQ(InterstitialShowsAfterAsking(false), 0u) << "waits adDuration from the completion";

  // A failed show stamps too, and pays and reloads nothing.
  fallback().shows.back().second->OnFallbackShowFailure(
      "fallback-interstitial", outside::FallbackShowError::Not_Ready, "no ad");
  EXPECT_TRUE(Logged("Error showing Ad Unit fallback-interstitial: NOT_READY - no ad"));
  // A completion of a placement nobody configured stamps, pays and reloads nothing.
  int paid = 0;
  Ads().OnRewardEarned = [&] { ++paid; };
  RunTo(80);
  fallback().shows.back().second->OnFallbackShowComplete("other", ShowCompletionState::Completed);
  engine->Frame();
  EXPECT_NEAR(Ads().lastTimeShowAd, 80, 0.05);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(fallback().LoadCount("other"), 0);
  // The total is still what the start and the one reload made, so neither the failed show nor the
  // unknown placement added a load.
  EXPECT_EQ(fallback().loads.size(), 3u);
}

TEST_F(AdsManagerTest, AnEmptyInterstitialUnitTurnsTheMediatedFormatOff) {
  Start();
  // Emptied between the start and the end of initialization, in time for the listeners and bids
  // that are set up then.
  Ads().interstitialAdUnitId.clear();
  // The fake calls even the empty unit ready, so the format is off only because the manager itself
  // looks at the unit id.
  mediation().ready[{FullScreenFormat::Interstitial, ""}] = true;
  mediation().FinishInit();
  EXPECT_EQ(mediation().events.count(FullScreenFormat::Interstitial), 0u) << "no listeners";
  EXPECT_EQ(mediation().events.count(FullScreenFormat::Rewarded), 1u);
  EXPECT_EQ(fakes.ads.headerBidding->requests.size(), 1u) << "only the rewarded bid";
  EXPECT_FALSE(Ads().IsInterstitialAdReady());
  EXPECT_EQ(InterstitialShowsAfterAsking(true), 1u);
  EXPECT_TRUE(mediation().shows.empty());
  EXPECT_EQ(fallback().shows.size(), 1u);
}

TEST_F(AdsManagerTest, TheAppOpenAdIsPacedByTheLastFullScreenShowAndExpiresAfter4Hours) {
  StartMediation();
  second().FinishInit(std::vector<outside::AdapterStatus>{{"TestAdapter", "Ready"}});
  EXPECT_TRUE(Logged("Adapter TestAdapter is Ready"));
  ASSERT_EQ(second().appOpenLoads.size(), 1u);
  auto ad = second().AnswerAppOpen();
  // The age of the ad follows this clock, which the lambda reads by reference, while the pacing
  // follows game time, so each can be moved without the other.
  auto clock = std::chrono::system_clock::now();
  Ads().Now = [&] { return clock; };
  ASSERT_EQ(InterstitialShowsAfterAsking(true), 1u);  // stamps lastTimeShowFullScreenAd
  double asked = Now();

  RunTo(asked + 10);
  second().SetAppState(outside::AppState::Foreground);
  engine->Frame();
  EXPECT_TRUE(Logged("App State is Foreground"));
  EXPECT_EQ(ad->shown, 0) << "10 s after an interstitial";
  RunTo(asked + 40);
  second().SetAppState(outside::AppState::Background);
  second().SetAppState(outside::AppState::Foreground);
  engine->Frame();
  EXPECT_EQ(ad->shown, 1) << "40 s after it";
  EXPECT_TRUE(Logged("Show AppOpen Ad"));

  // The limit is 4 hours. The 40 s of game time since the last show were enough before, so age
  // alone holds the ad back here.
  clock += std::chrono::hours(5);
  RunTo(asked + 80);
  second().SetAppState(outside::AppState::Foreground);
  engine->Frame();
  EXPECT_EQ(ad->shown, 1) << "an ad loaded 5 hours ago";
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error, "AppOpen ad is not ready yet."));
  EXPECT_TRUE(ad->destroyed);
  EXPECT_EQ(second().appOpenLoads.size(), 1u) << "a new one is asked for";
}

TEST_F(AdsManagerTest, TheBannerIsReplacedEveryRefreshOnRealTimeAndAFailureKeepsTheOldOne) {
  Start();
  second().FinishInit(std::vector<outside::AdapterStatus>{});
  engine->GetTime().SetTimeScale(0);  // the banner cycle runs while game time is frozen
  ASSERT_EQ(second().banners.size(), 1u);
  auto first = second().banners[0];
  EXPECT_EQ(first->adUnitId, "test-banner");
  EXPECT_EQ(first->position, outside::AdPosition::Bottom);
  ASSERT_EQ(first->requests.size(), 1u);
  EXPECT_TRUE(first->requests[0].extras.empty()) << "no collapsible extra";
  first->OnBannerAdLoaded();
  engine->Frame();
  EXPECT_EQ(Ads().currentBannerView, first);
  double loadedAt = engine->GetTime().RealTime();

  // Waits until the next banner view is created and gives the real time since the first one
  // loaded, so 15 and then 30 mean a steady refresh of 15 s.
  auto realTimeOfNextBanner = [&] {
    size_t count = second().banners.size();
    while (second().banners.size() == count) engine->Frame();
    return std::round(engine->GetTime().RealTime() - loadedAt);
  };
  EXPECT_EQ(realTimeOfNextBanner(), 15);
  // A failed banner neither replaces the one on screen nor breaks the cycle: the next attempt
  // comes after the same 15 s.
  second().banners[1]->OnBannerAdLoadFailed({3, "No fill"});
  engine->Frame();
  EXPECT_EQ(Ads().currentBannerView, first) << "the first banner stays up";
  EXPECT_FALSE(first->destroyed);
  EXPECT_EQ(first->hidden, 0);
  EXPECT_EQ(realTimeOfNextBanner(), 30);
  EXPECT_TRUE(second().banners[1]->destroyed) << "a failed view is not kept";
  // Only a replacement that has loaded takes over, and then the old view is destroyed.
  second().banners[2]->OnBannerAdLoaded();
  engine->Frame();
  EXPECT_EQ(Ads().currentBannerView, second().banners[2]);
  EXPECT_TRUE(first->destroyed);

  Ads().HideBannerAd();
  engine->Frame();
  EXPECT_EQ(second().banners[2]->hidden, 1);
  engine->RunSeconds(20);
  EXPECT_EQ(second().banners.size(), 3u) << "a hidden banner is not refreshed";
}

TEST_F(AdsManagerTest, ARemoteBannerRefreshTimeSetsTheNextWait) {
  Start();
  // Set before the first banner exists, so its wait is already 20 s and not the usual 15.
  Ads().SetBannerRefreshTime(20);  // as the remote "banner_refresh_time" does
  second().FinishInit(std::vector<outside::AdapterStatus>{});
  second().banners[0]->OnBannerAdLoaded();
  engine->Frame();
  double loadedAt = engine->GetTime().RealTime();
  while (second().banners.size() == 1) engine->Frame();
  EXPECT_NEAR(engine->GetTime().RealTime() - loadedAt, 20, 0.05);
}

TEST_F(AdsManagerTest, PaidImpressionsAreReportedToAnalyticsAndAttribution) {
  StartMediation();
  second().FinishInit(std::vector<outside::AdapterStatus>{});
  outside::ImpressionData impression{0.0021, "TestNetwork", "test-interstitial", "INTER", "menu"};
  Events(FullScreenFormat::Interstitial).revenuePaid("test-interstitial", impression);
  auto banner = second().banners[0];
  // The banner's value comes in millionths: 1500 is 0.0015 EUR.
  banner->OnAdPaid({1500, "EUR"});
  engine->Frame();

  ASSERT_EQ(fakes.analytics->events.size(), 1u) << "only mediation impressions go to analytics";
  const auto& [name, parameters] = fakes.analytics->events[0];
  EXPECT_EQ(name, "ad_impression");
  outside::EventParameters expected{{"ad_platform", std::string("fake-mediation")},
                                    {"ad_source", std::string("TestNetwork")},
                                    {"ad_unit_name", std::string("test-interstitial")},
                                    {"ad_format", std::string("INTER")},
                                    {"value", 0.0021},
                                    {"currency", std::string("USD")}};
  EXPECT_EQ(parameters, expected);

  auto& attribution = *fakes.attribution;
  ASSERT_EQ(attribution.revenues.size(), 2u);
  EXPECT_EQ(attribution.revenues[0].source, outside::kAdRevenueSourceMediation);
  EXPECT_EQ(attribution.revenues[0].revenue, 0.0021);
  EXPECT_EQ(attribution.revenues[0].currency, "USD");
  EXPECT_EQ(attribution.revenues[0].placement, "menu");
  // Divided as float and only then widened to double. A double 0.0015 differs in its last digits,
  // and the exact comparisons below would fail.
  const double quotient = static_cast<double>(1500.0f / 1000000.0f);
  EXPECT_EQ(attribution.revenues[1].source, outside::kAdRevenueSourceSecondAds);
  EXPECT_EQ(attribution.revenues[1].revenue, quotient);
  EXPECT_EQ(attribution.revenues[1].currency, "EUR");
  EXPECT_EQ(attribution.revenues[1].network, "fake-banner-network");
  ASSERT_EQ(attribution.events.size(), 2u);
  EXPECT_EQ(attribution.events[0].token, AdsManager::kRevenueEventToken);
  EXPECT_EQ(attribution.events[0].revenue, 0.0021);
  EXPECT_EQ(attribution.events[1].revenue, quotient);
  EXPECT_EQ(attribution.events[1].currency, "EUR");

  Ads().ImmersiveAdsHandleAdPaidEvent({2000, "USD"});
  engine->Frame();
  ASSERT_EQ(attribution.revenues.size(), 3u);
  EXPECT_EQ(attribution.revenues[2].network, "") << "native ads name no network";
  EXPECT_TRUE(Logged("Track Immersive Ad Revenue: 0.002 - "));
}

}  // namespace

namespace {

TEST(AdsManagerSettings, MissingSettingsAreLoggedAndTurnTheirFormatsOff) {
  test::TempDir assets;
  std::vector<std::string> warnings;
  engine::EngineOptions options;
  options.echoLog = false;
  options.settings = engine::AppSettings::ForDataDir(assets.Path() / "data");
  options.settings.assetsDir = assets.Path();
  // Set before the engine is built, so warnings are caught from the very start; the list it fills
  // is declared before the engine and so outlives it.
  options.logListener = [&](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Warning) warnings.push_back(line.message);
  };
  engine::Engine engine(options);
  outside::ServiceSet set;
  auto fakes = outside::fake::Services::Into(set);
  // The fakes have to be in place before the manager's first frame, which is when it starts its
  // services.
  engine.Service<OutsideServices>().Install(std::move(set));
  AdsManager* ads = engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
  engine.Frame();
  // With initialization finished, the lack of listeners comes from the missing units and not from
  // a service that never got ready.
  fakes.ads.mediation->FinishInit();
  for (const char* name : {"MediationSettings", "SecondAdsSettings", "FallbackAdsSettings"})
    EXPECT_NE(
        std::find_if(warnings.begin(), warnings.end(),
                     [&](const std::string& w) {
                       return w.starts_with(std::string("Ad settings ") + name + " are missing");
                     }),
        warnings.end())
        << name;
  EXPECT_TRUE(ads->interstitialAdUnitId.empty());
  EXPECT_TRUE(fakes.ads.mediation->events.empty()) << "no mediated format is on";
  EXPECT_TRUE(fakes.ads.secondAds->appStateHandlers.empty()) << "no app-open unit";
  EXPECT_FALSE(ads->IsRewardedAdReady());
}

}  // namespace
