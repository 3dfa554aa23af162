/*
 * Runs a ServicesManager against fake outside services and checks what it asks of them, what it
 * logs and which ad settings it changes. A test plays the outside side by answering a fetch,
 * calling a stored callback or delivering a message, and then runs a frame, because the manager
 * handles such results on the main thread. Remote values pass through three stages: defaults
 * registered, fetch answered, values applied in order to the ad settings. The two parameterised
 * suites vary the values of a good fetch and the outcome of a bad one. Later tests cover push
 * messages, the token, destruction and social start-up.
 */
#include "services/ServicesFixture.h"

namespace {

using engine::LogLevel;
using outside::ConfigInfo;
using outside::FetchFailureReason;
using outside::LastFetchStatus;
using outside::TaskResult;
using test::ServicesFixture;

// Adds the whole path of a good fetch to the fixture, so that the tests on it need to state just
// the values. Both parameterised suites derive from it.
struct ServicesManagerTest : ServicesFixture {
  // A successful fetch of these values, in this order, then the apply pass.
  void FetchAndApply(std::vector<std::pair<std::string, std::optional<std::string>>> values) {
    StartFetching();
    // The values go into the fake before the fetch is answered, since the apply pass reads them
    // afterwards. They are a vector of pairs and not a map because the order of keys decides what
    // is applied before a bad value stops the pass.
    fakes.remoteConfig->values = std::move(values);
    ConfigInfo info;
    info.lastFetchStatus = LastFetchStatus::Success;
    // Both parts must report success: the task result and the status in the info. With another
    // status the values would stay unapplied, as the pending case further down shows.
    fakes.remoteConfig->AnswerFetch(TaskResult::Completed(), info);
    // The answer is handled in the next frame, so without this call the tests would look at the
    // settings before the pass had run.
    engine->Frame();
  }
};

// Walks the start-up chain one link at a time: defaults are handed over, their completion is
// reported, and a frame later the fetch goes out. The defaults are compared as an ordered list, so
// reordering them fails the test too.
TEST_F(ServicesManagerTest, StartsAnalyticsThenRegistersDefaultsInOrderThenFetchesAlways) {
  StartReady();
  EXPECT_TRUE(services->IsAnalyticsInitialized());
  EXPECT_TRUE(fakes.analytics->collectionEnabled);
  EXPECT_EQ(fakes.remoteConfig->defaults,
            (std::vector<std::pair<std::string, std::string>>{
                {"adduration", "30"}, {"ad_inhouse", ""}, {"banner_refresh_time", "15"}}));
  EXPECT_TRUE(fakes.remoteConfig->fetches.empty()) << "fetching waits for the defaults";
  // Completes the first registration by hand. The check before the frame proves that the callback
  // merely queues the next step, and the one after it that the frame carries it out.
  fakes.remoteConfig->defaultsDone[0](TaskResult::Completed());
  EXPECT_TRUE(fakes.remoteConfig->fetches.empty()) << "continued on the main thread";
  engine->Frame();
  EXPECT_EQ(LinesFrom("RemoteConfig configured and ready!", 2),
            (std::vector<std::string>{"RemoteConfig configured and ready!", "Fetching data..."}));
  ASSERT_EQ(fakes.remoteConfig->fetchExpirations.size(), 1u);
  // The fetch must be made with an expiration of zero; a longer one would fail here.
  EXPECT_EQ(fakes.remoteConfig->fetchExpirations[0].count(), 0);
}

// One successful fetch and its expected effect. A setting that the values do not reach keeps its
// starting number, 30 for adDuration and 15 for bannerRefreshTime, so those numbers in a case mean
// "unchanged" unless the case sends them itself.
struct ApplyCase {
  const char* name;
  std::vector<std::pair<std::string, std::optional<std::string>>> values;
  float adDuration, bannerRefreshTime;
  bool crossAdsStarted;
  // The bad key itself counts as read, since it is logged before it is rejected. In
  // stopsAtFraction the banner time becomes 20, "30.5" is logged but not applied, and ad_inhouse
  // is not reached, which gives 2.
  size_t keysRead;  // the pass stops after reading a bad value
};

struct ApplyPassTest : ServicesManagerTest, ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyPassTest, RemoteValuesReachTheManagers) {
  const ApplyCase& c = GetParam();
  FetchAndApply(c.values);
  EXPECT_TRUE(Logged("Fetch completed successfully!"));
  EXPECT_EQ(Ads().adDuration, c.adDuration);
  EXPECT_EQ(Ads().bannerRefreshTime, c.bannerRefreshTime);
  EXPECT_EQ(Logged("Init Cross Ads"), c.crossAdsStarted);
  for (size_t i = 0; i < c.values.size(); ++i) {
    const auto& [key, value] = c.values[i];
    // Compares two booleans, so it checks both directions: keys before keysRead must be logged and
    // later ones must not be. A missing value is expected to be logged like an empty one, with
    // nothing after the dash.
    EXPECT_EQ(Logged("key: " + key + " - " + value.value_or("")), i < c.keysRead) << key;
  }
  // Activation is requested once even in the cases where a bad value cut the pass short.
  EXPECT_EQ(fakes.remoteConfig->activations.size(), 1u);
}

// Empty and missing ad_inhouse values are both accepted and start no cross ads, while the filled
// one does. The key "other" belongs to no setting here, yet it is read and logged without stopping
// the pass. In stopsAtNegative the bad value comes first, so the valid banner time of 20 behind it
// is lost and 15 remains.
INSTANTIATE_TEST_SUITE_P(
    Values, ApplyPassTest,
    ::testing::Values(
        ApplyCase{"paced45", {{"adduration", "45"}, {"banner_refresh_time", "20"}}, 45, 20, false, 2},
        ApplyCase{"emptyInhouse", {{"ad_inhouse", ""}, {"adduration", "30"}}, 30, 15, false, 2},
        ApplyCase{"missingInhouse", {{"ad_inhouse", std::nullopt}}, 30, 15, false, 1},
        ApplyCase{"inhouse", {{"ad_inhouse", "3-http://127.0.0.1:9/v.mp4-https://s.test/a-A"}, {"other", "7"}},
                  30, 15, true, 2},
        // A value that is not a whole number stops the pass at its key.
        ApplyCase{"stopsAtFraction",
                  {{"banner_refresh_time", "20"}, {"adduration", "30.5"}, {"ad_inhouse", "[1]"}},
                  30,
                  20,
                  false,
                  2},
        ApplyCase{"stopsAtNegative", {{"adduration", "-5"}, {"banner_refresh_time", "20"}}, 30, 15,
                  false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The error has to name the key and quote the rejected text, and say that later keys are skipped
// too, because the settings alone do not show why they kept their old numbers.
TEST_F(ServicesManagerTest, AnUnparsableValueIsReported) {
  FetchAndApply({{"adduration", "30.5"}});
  EXPECT_TRUE(engine.Logged(LogLevel::Error,
                            "Remote value of \"adduration\" is not a whole number of seconds: "
                            "\"30.5\"; it and the keys after it are not applied"));
}

TEST_F(ServicesManagerTest, ActivationIsLoggedWithTheLastFetchTime) {
  FetchAndApply({{"adduration", "45"}});
  // Set after the fetch was answered and before the activation ends, so the logged time has to
  // come from the info as it stands at activation. Midnight plus 13 hours and 5 minutes must print
  // as 13:05:00.
  fakes.remoteConfig->info.fetchTime = std::chrono::sys_days{std::chrono::December / 24 / 2026} +
                                       std::chrono::hours(13) + std::chrono::minutes(5);
  fakes.remoteConfig->activations[0](TaskResult::Completed(), true);
  engine->Frame();
  EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time 2026-12-24 13:05:00)."));
}

// One fetch outcome that must leave the settings alone. The first expected line comes from how the
// task ended and the second from the status and reason in the info, so the two can disagree.
struct FetchCase {
  const char* name;
  TaskResult task;
  LastFetchStatus status;
  FetchFailureReason reason;
  std::vector<std::string> lines;
};

struct FetchOutcomeTest : ServicesManagerTest, ::testing::WithParamInterface<FetchCase> {};

// The pending case is the subtle one: its task completes and "Fetch completed successfully!" is
// logged, but the status is not Success, so nothing is applied or activated.
TEST_P(FetchOutcomeTest, OnlyASuccessChangesAnything) {
  const FetchCase& c = GetParam();
  StartFetching();
  // Valid values that differ from the starting 30 and 15, so an apply pass run by mistake would
  // show up in the checks below.
  fakes.remoteConfig->values = {{"adduration", "45"}, {"banner_refresh_time", "20"}};
  ConfigInfo info;
  info.lastFetchStatus = c.status;
  info.lastFetchFailureReason = c.reason;
  // Filled in for every case, though just the throttled one may print it; the others must log
  // their own line in spite of it.
  info.throttledEndTime = std::chrono::sys_days{std::chrono::December / 24 / 2026} +
                          std::chrono::hours(14);
  fakes.remoteConfig->AnswerFetch(c.task, info);
  // The first frame handles the answer; the second gives a retry the chance to appear before the
  // fetch list is checked.
  engine->RunFrames(2);
  EXPECT_EQ(LinesFrom(c.lines[0], c.lines.size()), c.lines);
  EXPECT_EQ(Ads().adDuration, 30);
  EXPECT_EQ(Ads().bannerRefreshTime, 15);
  EXPECT_TRUE(fakes.remoteConfig->activations.empty());
  EXPECT_EQ(fakes.remoteConfig->fetches.size(), 0u) << "no retry in the run";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchOutcomeTest,
    ::testing::Values(
        FetchCase{"throttled",
                  TaskResult::Faulted({"429"}),
                  LastFetchStatus::Failure,
                  FetchFailureReason::Throttled,
                  {"Fetch encountered an error.", "Fetch throttled until 2026-12-24 14:00:00"}},
        FetchCase{"failed",
                  TaskResult::Faulted({"500"}),
                  LastFetchStatus::Failure,
                  FetchFailureReason::Error,
                  {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        FetchCase{"pending",
                  TaskResult::Completed(),
                  LastFetchStatus::Pending,
                  FetchFailureReason::Invalid,
                  {"Fetch completed successfully!", "Latest Fetch call still pending."}},
        FetchCase{"canceled",
                  TaskResult::Canceled(),
                  LastFetchStatus::Failure,
                  FetchFailureReason::Error,
                  {"Fetch canceled.", "Fetch failed for unknown reason"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesManagerTest, AMessageIsLoggedLineByLine) {
  StartReady();
  outside::PushMessage message;
  // The innermost value is the Android channel id, which is logged as a line of its own.
  message.notification = outside::Notification{"Hello", "New levels", {{"news"}}};
  message.From = "ferrowick";
  message.Link = "https://ferrowick.test/levels";
  message.Data = {{"level", "17"}, {"reward", "hat"}};
  fakes.push->Deliver(message);
  engine->Frame();
  // Nine lines are one heading, three from the notification, sender, link, the "data:" heading and
  // two data pairs. The pairs are indented by one space and keep their order.
  EXPECT_EQ(LinesFrom("Received a new message", 9),
            (std::vector<std::string>{"Received a new message", "title: Hello", "body: New levels",
                                      "android channel_id: news", "from: ferrowick",
                                      "link: https://ferrowick.test/levels", "data:",
                                      " level: 17", " reward: hat"}));
}

TEST_F(ServicesManagerTest, AMessageWithoutNotificationLogsOnlyWhatItHas) {
  StartReady();
  outside::PushMessage message;
  message.Data = {{"k", "v"}};
  fakes.push->Deliver(message);
  engine->Frame();
  // Asks for four lines but expects three, so a stray line for an absent title, sender or link
  // would fail the comparison, even at the end.
  EXPECT_EQ(LinesFrom("Received a new message", 4),
            (std::vector<std::string>{"Received a new message", "data:", " k: v"}));
}

TEST_F(ServicesManagerTest, TheTokenGoesToAttributionAndNotToTheLog) {
  StartReady();
  fakes.push->DeliverToken("token-abc");
  // Delivery by itself passes nothing on; the token reaches attribution in the next frame.
  EXPECT_TRUE(fakes.attribution->pushTokens.empty());
  engine->Frame();
  EXPECT_EQ(fakes.attribution->pushTokens, std::vector<std::string>{"token-abc"});
  EXPECT_TRUE(Logged("Received Registration Token"));
  // Searches the whole log at every level, not just the lines about the token, so printing it
  // anywhere fails the test.
  for (const auto& line : engine.Lines())
    EXPECT_EQ(line.message.find("token-abc"), std::string::npos) << line.message;
}

TEST_F(ServicesManagerTest, MessagingTasksAreLoggedAsTheyEnd) {
  StartReady();
  EXPECT_EQ(fakes.push->topics, std::vector<std::string>{"ferrowick"});
  EXPECT_EQ(fakes.push->tokenRegistrationOnInit, false);
  // Two errors in one faulted task: the first carries a messaging code and is logged with the
  // "Error.InvalidTopic" prefix, the second has none and is logged as bare text.
  TaskResult failed{outside::TaskStatus::Faulted,
                    {{"no such topic", true, outside::MessagingError::InvalidTopic},
                     {"socket closed", false, outside::MessagingError::None}}};
  fakes.push->subscriptions[0](failed);
  fakes.push->permissions[0](TaskResult::Completed());
  engine->Frame();
  EXPECT_EQ(LinesFrom("SubscribeAsync encounted an error.", 4),
            (std::vector<std::string>{"SubscribeAsync encounted an error.",
                                      "Error.InvalidTopic: no such topic", "socket closed",
                                      "RequestPermissionAsync completed"}));
}

TEST_F(ServicesManagerTest, DestroyedManagerStopsListening) {
  StartReady();
  // Confirms that a handler was registered, since an empty list after the destruction would
  // otherwise prove nothing.
  EXPECT_EQ(fakes.push->messageHandlers.size(), 1u);
  engine->Destroy(&services->Owner());
  engine->Frame();
  EXPECT_TRUE(fakes.push->messageHandlers.empty());
  EXPECT_TRUE(fakes.push->tokenHandlers.empty());
}

TEST_F(ServicesManagerTest, SocialStartUpReportsAnActivationOrItsFailure) {
  Start();
  fakes.social->FinishInit(true);
  EXPECT_EQ(fakes.social->activations, 0) << "continued on the main thread";
  engine->Frame();
  EXPECT_EQ(fakes.social->activations, 1);

  // The failure needs a start-up of its own, so it runs in a second engine. The fakes are
  // installed before the component is added, so that it starts with them, and "failing" stays
  // usable after the set has been moved away.
  test::TestEngine other;
  outside::ServiceSet set;
  auto failing = outside::fake::Services::Into(set);
  other->Service<OutsideServices>().Install(std::move(set));
  other->CreateGameObject("ServicesManager")->AddComponent<ServicesManager>();
  failing.social->FinishInit(false);
  other->Frame();
  EXPECT_EQ(failing.social->activations, 0);
  EXPECT_TRUE(other.Logged(LogLevel::Error, "Failed to Initialize the Social SDK"));
}

}  // namespace
