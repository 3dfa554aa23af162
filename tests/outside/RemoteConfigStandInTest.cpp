/*
 * Runs the remote configuration service against a local HTTP server whose routes give good,
 * malformed, late or refusing answers. The fixture builds the service with three defaults and
 * turns its asynchronous fetch and activation into blocking calls. Values pass through stages:
 * defaults apply first, a fetched document waits, and activation puts it in force and stores it in
 * the data directory, where the next service finds it. The server and the service report from
 * their own threads, so the request count is atomic and the warnings have a mutex. The parser for
 * Retry-After is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <future>

#include "outside/HttpClient.h"
#include "outside/desktop/DesktopRemoteConfig.h"
#include "support/LocalServer.h"
#include "support/TestEngine.h"

namespace {

using namespace std::chrono_literals;
using outside::FetchFailureReason;
using outside::LastFetchStatus;

struct RemoteConfigStandIn : ::testing::Test {
  test::LocalServer server;
  test::TempDir data;
  std::atomic<int> hits{0};
  std::vector<std::string> warnings;
  std::mutex warningsMutex;

  RemoteConfigStandIn() {
    auto& routes = server.Routes();
    auto json = [this](std::string body) {
      // The body is captured by value because the route is called long after the constructor's
      // locals are gone. Each request is counted, so a test can tell whether one was sent.
      return [this, body](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(body, "application/json");
      };
    };
    routes.Get("/config", json(R"({"adduration": "45", "ad_inhouse": "", "banner_refresh_time": "20"})"));
    routes.Get("/other", json(R"({"adduration": "60"})"));
    routes.Get("/truncated", json(R"({"adduration": "4)"));
    routes.Get("/text", json("hello"));
    routes.Get("/numbers", json(R"({"adduration": 45})"));
    routes.Get("/list", json(R"(["adduration", "45"])"));
    routes.Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 429;
      res.set_header("Retry-After", "120");
    });
    routes.Get("/broken", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 500;
    });
    routes.Get("/silent", [this](const httplib::Request&, httplib::Response&) {
      ++hits;
      // Three seconds is well beyond the 400 ms request timeout set in Make, so the client gives
      // up first.
      server.Hang(3s);
    });
  }

  // Services made by one test share the data directory, so a later one starts from what an earlier
  // one stored. The logger points back to the fixture, which therefore has to outlive the service.
  std::unique_ptr<outside::DesktopRemoteConfig> Make(const std::string& url) {
    outside::ServiceSettings settings;
    settings.dataDir = data.Path();
    settings.remoteConfigUrl = url;
    settings.requestTimeout = 400ms;
    settings.latency = 0ms;
    auto config = std::make_unique<outside::DesktopRemoteConfig>(
        settings, [this](outside::Severity severity, const std::string& line) {
          std::lock_guard lock(warningsMutex);
          // Info lines are dropped, so the failure tests can demand exactly one entry.
          if (severity != outside::Severity::Info) warnings.push_back(line);
        });
    // The answer is ignored: tests go on to fetch or read values without waiting for it.
    config->SetDefaultsAsync({{"adduration", "30"}, {"ad_inhouse", ""}, {"banner_refresh_time", "15"}},
                             [](const outside::TaskResult&) {});
    return config;
  }
  // The callback refers to a local promise. That is sound because get() does not return before the
  // callback has set the value.
  static outside::TaskResult Fetch(outside::RemoteConfig& config) {
    std::promise<outside::TaskResult> answer;
    config.FetchAsync(0s, [&answer](const outside::TaskResult& r) { answer.set_value(r); });
    return answer.get_future().get();
  }
  // Returns the flag that says whether the activation changed anything, not whether the task
  // succeeded.
  static bool Activate(outside::RemoteConfig& config) {
    std::promise<bool> answer;
    config.ActivateAsync([&answer](const outside::TaskResult&, bool changed) {
      answer.set_value(changed);
    });
    return answer.get_future().get();
  }
  // The placeholder tells a key that is absent from one whose value is an empty text, such as
  // ad_inhouse.
  static std::string Value(outside::RemoteConfig& config, const std::string& key) {
    return config.GetValue(key).StringValue.value_or("<none>");
  }
};

TEST_F(RemoteConfigStandIn, AServedDocumentIsFetchedActivatedAndKeptForTheNextRun) {
  auto config = Make(server.Url("/config"));
  auto before = outside::Clock::now();
  EXPECT_TRUE(Fetch(*config).IsCompleted());
  auto info = config->Info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
  EXPECT_GE(info.fetchTime, before);
  EXPECT_EQ(Value(*config, "adduration"), "30") << "fetched values wait for activation";
  EXPECT_TRUE(Activate(*config));
  // The keys are expected in sorted order, not in the order of the document.
  EXPECT_EQ(config->Keys(), (std::vector<std::string>{"ad_inhouse", "adduration", "banner_refresh_time"}));
  EXPECT_EQ(Value(*config, "adduration"), "45");
  EXPECT_EQ(Value(*config, "banner_refresh_time"), "20");
  EXPECT_EQ(Value(*config, "nothing"), "<none>");

  // The new service is built before the assignment destroys the old one, so the activated values
  // must already be on disk when Activate has answered.
  config = Make(server.Url("/other"));
  EXPECT_EQ(Value(*config, "adduration"), "45") << "the next run starts from the activated values";
  EXPECT_TRUE(Fetch(*config).IsCompleted());
  EXPECT_TRUE(Activate(*config));
  EXPECT_EQ(Value(*config, "adduration"), "60");
  // Activation replaces the earlier document and does not merge into it: /other holds only
  // adduration, so banner_refresh_time falls from 20 back to its default, 15.
  EXPECT_EQ(Value(*config, "banner_refresh_time"), "15") << "a key the new document lacks";
  // Without another fetch in between, a second activation has nothing to apply.
  EXPECT_FALSE(Activate(*config)) << "nothing new to activate";
}

struct FailureCase {
  const char* path;
  FetchFailureReason reason;
  const char* warning;  // part of the line the service reports
};

// Joins the server fixture with a parameter, so each case runs with its own server, directory and
// counters.
struct RemoteConfigFailure : RemoteConfigStandIn, ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteConfigFailure, FailsAndKeepsTheDefaults) {
  const FailureCase& c = GetParam();
  auto config = Make(server.Url(c.path));
  EXPECT_TRUE(Fetch(*config).IsFaulted());
  auto info = config->Info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(info.lastFetchFailureReason, c.reason);
  // A failed fetch leaves nothing waiting, so activation reports no change and the default 30
  // stays.
  EXPECT_FALSE(Activate(*config));
  EXPECT_EQ(Value(*config, "adduration"), "30");
  std::lock_guard lock(warningsMutex);
  // One failure gives one warning. The assertion also guards the access to the first element
  // below.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
}

// No route exists for /missing, so the server itself answers 404. The name function skips the
// leading slash, since test names may not contain one: "/busy" becomes "busy".
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigFailure,
    ::testing::Values(FailureCase{"/missing", FetchFailureReason::Error, "HTTP 404"},
                      FailureCase{"/broken", FetchFailureReason::Error, "HTTP 500"},
                      FailureCase{"/silent", FetchFailureReason::Error, "Timeout"},
                      FailureCase{"/truncated", FetchFailureReason::Error, "not valid JSON"},
                      FailureCase{"/text", FetchFailureReason::Error, "not valid JSON"},
                      FailureCase{"/list", FetchFailureReason::Error, "not a JSON object"},
                      FailureCase{"/numbers", FetchFailureReason::Error, "is not a text"},
                      FailureCase{"/busy", FetchFailureReason::Throttled, "HTTP 429"}),
    [](const auto& info) { return std::string(info.param.path + 1); });

TEST_F(RemoteConfigStandIn, ThrottledUntilRetryAfterWithoutAskingAgain) {
  auto config = Make(server.Url("/busy"));
  auto before = outside::Clock::now();
  Fetch(*config);
  auto end = config->Info().throttledEndTime;
  // Retry-After is 120 s. The moment of the fetch lies between the two clock readings, and one
  // second of slack on either side gives 119 and 121.
  EXPECT_GE(end, before + 119s);
  EXPECT_LE(end, outside::Clock::now() + 121s);
  EXPECT_TRUE(Fetch(*config).IsFaulted());
  EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // The second fetch fails from the remembered end time alone, so the server still counts one
  // request.
  EXPECT_EQ(hits, 1) << "no request while throttled";
}

TEST_F(RemoteConfigStandIn, NoAddressFailsAtOnce) {
  auto config = Make("");
  auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(Fetch(*config).IsFaulted());
  // 200 ms is half the request timeout, so this passes only if the service did not wait for a
  // request to run out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 200ms);
  EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Error);
}

TEST_F(RemoteConfigStandIn, AnUnreadableStoreIsReportedAndTheDefaultsStay) {
  // The stored document breaks off after the colon. With an empty address and no fetch, the one
  // warning can only come from reading this file.
  std::ofstream(data.Path() / "remote_config.json") << "{\"adduration\": ";
  auto config = Make("");
  EXPECT_EQ(Value(*config, "adduration"), "30");
  std::lock_guard lock(warningsMutex);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("remote_config.json is unreadable"), std::string::npos) << warnings[0];
}

TEST(RetryAfter, DelaySecondsOrAnHttpDate) {
  auto now = std::chrono::system_clock::from_time_t(1766581200);  // 2025-12-24 13:00:00 UTC
  // A plain number counts seconds. A date gives its distance from now, so 13:01:30 against
  // 13:00:00 is 90 s, and a date already past gives 0 s. Other text and negative numbers give no
  // value, which is not the same as a zero wait.
  EXPECT_EQ(outside::ParseRetryAfter("120", now), 120s);
  EXPECT_EQ(outside::ParseRetryAfter("Wed, 24 Dec 2025 13:01:30 GMT", now), 90s);
  EXPECT_EQ(outside::ParseRetryAfter("Wed, 24 Dec 2025 12:00:00 GMT", now), 0s);
  EXPECT_EQ(outside::ParseRetryAfter("soon", now), std::nullopt);
  EXPECT_EQ(outside::ParseRetryAfter("-5", now), std::nullopt);
}

}  // namespace
