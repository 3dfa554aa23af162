/*
 * Tests the desktop analytics service through the files it writes and the batches it posts to a
 * local HTTP server. Events go to a log file, and when an upload address is set they also wait in
 * an outbox file until the server accepts them. That work happens in the background, so the tests
 * wait for a condition before they read files or counts. Each event carries an id, which is how
 * repeated or lost uploads are detected.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "outside/desktop/DesktopAnalytics.h"
#include "support/JsonLines.h"
#include "support/LocalServer.h"
#include "support/TestEngine.h"

namespace {

using namespace std::chrono_literals;

// A collector that fails its first few batches, then keeps every event it is given by id.
struct Collector {
  test::LocalServer server;
  std::mutex mutex;
  int failuresLeft = 0;
  int posts = 0;
  std::map<std::string, int> arrivals;  // times each id was accepted
  std::vector<std::string> names;

  Collector() {
    server.Routes().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      // Requests are handled away from the test's thread, so the counters and names are only
      // touched under this lock.
      std::lock_guard lock(mutex);
      ++posts;
      // A refused batch returns before its body is parsed, so its events do not count as arrivals.
      if (failuresLeft > 0) {
        --failuresLeft;
        res.status = 500;
        return;
      }
      auto batch = nlohmann::json::parse(req.body);
      for (const auto& event : batch["events"]) {
        // The old count is compared, so a name is added only on the first arrival of its id, while
        // arrivals goes on counting repeats.
        if (arrivals[event["id"].get<std::string>()]++ == 0)
          names.push_back(event["name"].get<std::string>());
      }
      res.status = 204;
    });
  }
  size_t Accepted() {
    std::lock_guard lock(mutex);
    return names.size();
  }
};

struct AnalyticsStandIn : ::testing::Test {
  test::TempDir data;

  // An empty endpoint leaves uploading off. Services made in the same test share one data
  // directory, which lets a second one pick up what the first left behind.
  std::unique_ptr<outside::DesktopAnalytics> Make(const std::string& endpoint = "") {
    outside::ServiceSettings settings;
    settings.dataDir = data.Path();
    settings.analyticsEndpoint = endpoint;
    settings.requestTimeout = 1000ms;
    settings.latency = 0ms;
    return std::make_unique<outside::DesktopAnalytics>(
        settings, [](outside::Severity, const std::string&) {});
  }
  static void Settle(outside::DesktopAnalytics& analytics) {
    ASSERT_TRUE(test::WaitFor([&] { return !analytics.Busy(); }));
  }
};

TEST_F(AnalyticsStandIn, TheDependencyCheckAnswersAvailableFromAnotherThread) {
  auto analytics = Make();
  std::promise<std::pair<outside::DependencyStatus, std::thread::id>> answer;
  analytics->CheckAndFixDependenciesAsync(
      [&answer](const outside::TaskResult&, outside::DependencyStatus status) {
        answer.set_value({status, std::this_thread::get_id()});
      });
  // Waits for the callback, which records the thread it ran on; the two ids can then be compared
  // here.
  auto [status, thread] = answer.get_future().get();
  EXPECT_EQ(status, outside::DependencyStatus::Available);
  EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(AnalyticsStandIn, EveryEventIsOneJsonLineInOrder) {
  auto analytics = Make();
  analytics->LogEvent("LevelLoaded_07", {});
  analytics->LogEvent(
      "ad_impression",
      {{"ad_platform", std::string("test")}, {"value", 0.25}, {"count", int64_t{3}}});
  analytics->SetAnalyticsCollectionEnabled(false);
  // Collection is already off, so this event must be missing and the log must hold two lines, not
  // three.
  analytics->LogEvent("not collected", {});
  Settle(*analytics);
  auto lines = test::ReadJsonLines(data.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "LevelLoaded_07");
  EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
  EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << lines[0]["time"];
  // The raw text is read because nlohmann::json sorts object keys when parsing, which would hide
  // the order the parameters were written in.
  std::ifstream raw(data.Path() / "analytics.jsonl");
  std::string first, second;
  std::getline(raw, first);
  std::getline(raw, second);
  EXPECT_NE(second.find(R"("params":{"ad_platform":"test","value":0.25,"count":3})"),
            std::string::npos)
      << "parameters keep their order: " << second;
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "analytics_outbox.jsonl"))
      << "no upload address, no outbox";
}

TEST_F(AnalyticsStandIn, UploadsRetryAfterFailuresAndSendEachEventOnce) {
  Collector collector;
  collector.failuresLeft = 2;
  auto analytics = Make(collector.server.Url("/events"));
  for (int i = 0; i < 60; ++i) analytics->LogEvent("e" + std::to_string(i), {});
  ASSERT_TRUE(test::WaitFor([&] { return collector.Accepted() == 60; }, 10s));
  Settle(*analytics);
  std::lock_guard lock(collector.mutex);
  for (const auto& [id, times] : collector.arrivals) EXPECT_EQ(times, 1) << id;
  EXPECT_EQ(collector.names.front(), "e0");
  EXPECT_EQ(collector.names.back(), "e59");
  // Sixty events need at least two batches of up to 50, and the two refused posts come on top,
  // which makes four.
  EXPECT_GE(collector.posts, 4) << "two failures, then batches of at most 50";
  // Accepted events leave the outbox, so nothing remains to be sent again.
  EXPECT_TRUE(test::ReadJsonLines(data.Path() / "analytics_outbox.jsonl").empty());
}

TEST_F(AnalyticsStandIn, EventsNotUploadedSurviveARestartAndKeepTheirIds) {
  std::vector<std::string> idsBefore;
  {
    Collector down;
    // This is far more failures than the block will see, so neither event is accepted before the
    // service goes away.
    down.failuresLeft = 1000;
    auto analytics = Make(down.server.Url("/events"));
    analytics->LogEvent("first", {});
    analytics->LogEvent("second", {});
    // Both events must have reached the outbox file before the block ends, since that file is what
    // the next service starts from.
    ASSERT_TRUE(test::WaitFor(
        [&] { return test::ReadJsonLines(data.Path() / "analytics_outbox.jsonl").size() == 2; }));
    for (const auto& line : test::ReadJsonLines(data.Path() / "analytics_outbox.jsonl"))
      idsBefore.push_back(line["id"]);
  }
  Collector up;
  auto analytics = Make(up.server.Url("/events"));
  // The third event is logged only after the two old ones have arrived, which fixes the order of
  // names checked below.
  ASSERT_TRUE(test::WaitFor([&] { return up.Accepted() == 2; }));
  analytics->LogEvent("third", {});
  ASSERT_TRUE(test::WaitFor([&] { return up.Accepted() == 3; }));
  Settle(*analytics);
  std::lock_guard lock(up.mutex);
  EXPECT_EQ(up.names, (std::vector<std::string>{"first", "second", "third"}));
  // The ids were read from the outbox before the restart. An event sent under a new id would leave
  // the old one with a count of 0 here.
  for (const auto& id : idsBefore) EXPECT_EQ(up.arrivals[id], 1) << id;
  // The log file is continued after the restart, so it holds two events from the first service and
  // one from the second.
  EXPECT_EQ(test::ReadJsonLines(data.Path() / "analytics.jsonl").size(), 3u);
}

}  // namespace
