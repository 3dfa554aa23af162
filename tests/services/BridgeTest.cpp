/*
 * Drives the Bridge on fake services and checks what reaches the fakes, the log and the singleton
 * lookup. Analytics events wait until the dependency check has answered Available and a frame has
 * run, so the tests alternate calls, fake answers and frames, and assert in between. Start()
 * leaves that check unanswered, while StartReady() answers it. Objects and answers are both
 * settled by running a frame, which makes the order of these steps matter.
 */
#include <thread>

#include "services/ServicesFixture.h"

namespace {

using engine::LogLevel;
using test::ServicesFixture;

struct BridgeTest : ServicesFixture {};

TEST_F(BridgeTest, LevelEventsUseTwoDigitNumbersAndLeaveOnceAnalyticsIsReady) {
  Start();
  bridge->SendEventLoadLevel(7);
  bridge->SendEventLoadLevel(12);
  // Two digits are a minimum width, not a limit: 3 becomes 03, while 100 keeps its three digits.
  bridge->SendEventShowHint(100);
  bridge->SendEventShowHelp(3);
  for (const char* line : {"Load Level 07", "Load Level 12", "Hint Level 100", "Help Level 03"})
    EXPECT_TRUE(Logged(line)) << line;
  engine->RunFrames(3);
  EXPECT_TRUE(fakes.analytics->events.empty()) << "held until analytics is ready";

  fakes.analytics->AnswerDependencies(outside::DependencyStatus::Available);
  engine->Frame();
  // Comparing the whole list also checks that held events leave in the order they were sent, with
  // none lost or doubled.
  EXPECT_EQ(fakes.analytics->EventNames(),
            (std::vector<std::string>{"LevelLoaded_07", "LevelLoaded_12", "Hint_100", "Help_03"}));
  for (const auto& [name, parameters] : fakes.analytics->events) EXPECT_TRUE(parameters.empty());
  EXPECT_TRUE(Logged("LevelLoaded_07"));
}

TEST_F(BridgeTest, EventsAfterReadyLeaveAtTheNextFrame) {
  StartReady();
  bridge->SendEventToAnalytics("Unlock_level");
  // Being ready does not make sending immediate; the event still waits for a frame.
  EXPECT_TRUE(fakes.analytics->events.empty());
  engine->Frame();
  EXPECT_EQ(fakes.analytics->EventNames(), std::vector<std::string>{"Unlock_level"});
}

TEST_F(BridgeTest, EventsStayHeldWhenAnalyticsCannotStart) {
  Start();
  bridge->SendEventToAnalytics("Item_Reward_Win");
  fakes.analytics->AnswerDependencies(outside::DependencyStatus::UnavailableMissing);
  // Several frames, so that an event leaving late would be noticed too.
  engine->RunFrames(5);
  EXPECT_TRUE(fakes.analytics->events.empty());
  EXPECT_FALSE(services->IsAnalyticsInitialized());
  EXPECT_TRUE(engine.Logged(LogLevel::Error,
                            "Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_TRUE(fakes.remoteConfig->defaultsDone.empty()) << "no remote configuration either";
  EXPECT_TRUE(fakes.push->topics.empty()) << "nor push messaging";
}

TEST_F(BridgeTest, ASecondBridgeRemovesItselfAndTheFirstStays) {
  Start();
  engine::GameObject* second = engine->CreateGameObject("Second");
  second->AddComponent<Bridge>();
  engine->Frame();
  EXPECT_EQ(Bridge::Instance(), bridge);
  // The roots are searched by name because the whole object has to go, not just its Bridge
  // component.
  for (const auto& root : engine->Roots()) EXPECT_NE(root->Name(), "Second");
}

TEST_F(BridgeTest, InstanceAnswersNothingAfterQuitAndOffTheMainThread) {
  Start();
  // Starts as the real bridge, so a null afterwards can only come from the call on the other
  // thread. The join comes before the check, so the value is read once the thread is done.
  Bridge* offThread = bridge;
  std::thread([&offThread] { offThread = Bridge::Instance(); }).join();
  EXPECT_EQ(offThread, nullptr);
  EXPECT_EQ(Bridge::Instance(), bridge) << "the main thread still gets it";

  // After the owner is destroyed, Instance() answers null and logs an error instead of making a
  // replacement, unlike in a scene that never had a bridge.
  engine->Destroy(&bridge->Owner());
  engine->Frame();
  EXPECT_EQ(Bridge::Instance(), nullptr);
  EXPECT_TRUE(engine.Logged(LogLevel::Error,
                            "[Singleton] Instance 'Bridge' already destroyed on application quit. "
                            "Won't create again - returning null."));
  EXPECT_EQ(engine->FindObjectOfType<Bridge>(), nullptr) << "not made again";
}

TEST_F(BridgeTest, MadeOnFirstUseWhenTheSceneHasNone) {
  // Start() is left out on purpose: the lookup itself has to create the object and name it, and
  // the second call must find the same one.
  Bridge* made = Bridge::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "Bridge");
  EXPECT_EQ(Bridge::Instance(), made);
}

TEST_F(BridgeTest, WebPagesOpenTheirSettingsAddresses) {
  Start();
  bridge->OpenRate();
  bridge->TermsOfService();
  bridge->PrivacyPolicy();
  EXPECT_EQ(fakes.urls->opened,
            (std::vector<std::string>{"https://store.test/app", "https://maker.test/terms",
                                      "https://maker.test/privacy"}));
}

TEST_F(BridgeTest, AdRequestsReachTheAdManager) {
  Start();
  EXPECT_FALSE(bridge->IsAdsReady());
  auto& mediation = *fakes.ads.mediation;
  mediation.FinishInit();
  EXPECT_TRUE(bridge->IsAdsReady());
  const std::string unit = Ads().rewardedAdUnitId;
  // Readiness is kept per format and ad unit, so marking the rewarded unit leaves the interstitial
  // not ready.
  mediation.ready[{outside::FullScreenFormat::Rewarded, unit}] = true;
  EXPECT_TRUE(bridge->IsRewardedAdReady());
  EXPECT_FALSE(bridge->IsInterstitialAdReady());
  bool paid = false;
  bridge->ShowRewardedAd([&paid] { paid = true; });
  bridge->ShowInterstitialAd(false);  // inside the pacing interval: dropped
  engine->RunFrames(3);
  EXPECT_TRUE(Logged("Show Rewarded Ad"));
  EXPECT_TRUE(Logged("Show Interstitial Ad"));
  // Both requests were logged, dropped or not, so the count of shows is what tells that a single
  // ad went out.
  ASSERT_EQ(mediation.shows.size(), 1u);
  EXPECT_FALSE(paid);
  // The reward event pays, not the show: paid is still false after three frames and turns true in
  // the frame after this event.
  mediation.events.at(outside::FullScreenFormat::Rewarded).rewardReceived(unit, {}, {});
  engine->Frame();
  EXPECT_TRUE(paid);
}

}  // namespace
