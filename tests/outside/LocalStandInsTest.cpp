/*
 * Checks the desktop services for push, attribution, opening addresses and sharing, together with
 * the parser for remote documents. A service gets a logger that collects its lines and, where it
 * keeps files, a temporary directory; the test then looks at the files, answers and log lines that
 * come out. Answers given through a callback fill a promise, so the test blocks until the service
 * has spoken. The collected lines are shared with the service's threads and have to outlive the
 * service, which is why they are declared before it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "outside/RemoteDocument.h"
#include "outside/desktop/DesktopAttribution.h"
#include "outside/desktop/DesktopPush.h"
#include "outside/desktop/DesktopShareSheet.h"
#include "outside/desktop/DesktopUrlOpener.h"
#include "support/LocalServer.h"
#include "support/TestEngine.h"

namespace {

using namespace std::chrono_literals;

// Every line a service reports, from any thread.
struct Lines {
  std::mutex mutex;
  std::vector<std::string> all;
  // The returned function keeps a pointer to this object, so a service holding it must be
  // destroyed first. Declaring Lines ahead of the service in the same scope gives that order.
  outside::Logger Logger() {
    return [this](outside::Severity, const std::string& line) {
      std::lock_guard lock(mutex);
      all.push_back(line);
    };
  }
  // Matches a whole line, not a part of one. It takes the lock, so it may be called while the
  // service is still running and logging.
  bool Has(const std::string& line) {
    std::lock_guard lock(mutex);
    return std::find(all.begin(), all.end(), line) != all.end();
  }
};

// Zero latency keeps the tests from waiting on a simulated delay; settings not named here keep
// their defaults.
outside::ServiceSettings SettingsIn(const std::filesystem::path& dir) {
  outside::ServiceSettings settings;
  settings.dataDir = dir;
  settings.latency = 0ms;
  return settings;
}

TEST(RemoteDocument, OnlyAJsonObjectOfTexts) {
  // Valid are objects whose values are all texts, the empty object and empty texts included.
  // Numbers, null, nested objects, other top-level values, empty or cut-off input and bytes that
  // are not UTF-8 are refused.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{R"({"a": "1", "b": ""})", true}, {"{}", true},
               {R"({"a": 1})", false},         {R"({"a": null})", false},
               {R"({"a": {"b": "c"}})", false}, {R"(["a"])", false},
               {R"("a")", false},              {"", false},
               {R"({"a": "1")", false},        {"\xff\xfe", false}};
  for (const auto& c : cases) {
    auto document = outside::ParseRemoteDocument(c.text);
    EXPECT_EQ(document.Valid(), c.valid) << c.text;
    if (!c.valid) {
      // A refused document must come back with no values at all, so entries read before the bad
      // one may not remain.
      EXPECT_TRUE(document.values.empty()) << c.text;
    }
  }
  EXPECT_EQ(outside::ParseRemoteDocument(R"({"b": "2", "a": "1"})").values,
            (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
}

TEST(PushStandIn, TheTokenIsMadeOnceAndKept) {
  test::TempDir dir;
  std::string first;
  {
    Lines lines;
    // The inner block destroys this service before the second one opens the same directory, so an
    // equal token can only come from what was kept there.
    outside::DesktopPush push(SettingsIn(dir.Path()), lines.Logger());
    first = push.Token();
    std::promise<std::string> token;
    // The handler is added after the token already exists and must still be called. A second call
    // would throw, because a promise takes one value.
    push.AddTokenReceived([&token](const std::string& t) { token.set_value(t); });
    EXPECT_EQ(token.get_future().get(), first);
  }
  Lines lines;
  outside::DesktopPush again(SettingsIn(dir.Path()), lines.Logger());
  EXPECT_EQ(again.Token(), first);
  EXPECT_EQ(first.size(), 64u);
}

TEST(PushStandIn, AMessageFileIsDeliveredOnceAHandlerListens) {
  test::TempDir dir;
  auto settings = SettingsIn(dir.Path());
  settings.pushMessageFile = dir.Path() / "message.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // service is built.
  std::ofstream(settings.pushMessageFile)
      << R"({"title": "Hi", "body": "New levels", "channelId": "news", "sender": "ferrowick",
            "link": "https://ferrowick.test/", "data": {"b": "2", "a": "1"}})";
  Lines lines;
  outside::DesktopPush push(settings, lines.Logger());
  std::promise<outside::PushMessage> received;
  push.AddMessageReceived([&received](const outside::PushMessage& m) { received.set_value(m); });
  // Blocks until the handler has run; the message was waiting in the file before anyone listened.
  outside::PushMessage message = received.get_future().get();
  ASSERT_TRUE(message.notification);
  EXPECT_EQ(message.notification->Title, "Hi");
  EXPECT_EQ(message.notification->Body, "New levels");
  ASSERT_TRUE(message.notification->Android);
  EXPECT_EQ(message.notification->Android->ChannelId, "news");
  EXPECT_EQ(message.From, "ferrowick");
  EXPECT_EQ(message.Link, "https://ferrowick.test/");
  EXPECT_EQ(message.Data.size(), 2u);
}

TEST(PushStandIn, ABadMessageFileIsReported) {
  test::TempDir dir;
  auto settings = SettingsIn(dir.Path());
  settings.pushMessageFile = dir.Path() / "message.json";
  std::ofstream(settings.pushMessageFile) << R"({"title": 5})";
  Lines lines;
  outside::DesktopPush push(settings, lines.Logger());
  // There is no wait before this check, so the file has to be read and reported while the
  // constructor runs.
  EXPECT_TRUE(lines.Has("Push message not delivered: " + settings.pushMessageFile.string() +
                        ": \"title\" must be a text"));
}

TEST(PushStandIn, AnEmptyTopicFailsWithItsErrorCode) {
  test::TempDir dir;
  Lines lines;
  outside::DesktopPush push(SettingsIn(dir.Path()), lines.Logger());
  std::promise<outside::TaskResult> done;
  push.SubscribeAsync("", [&done](const outside::TaskResult& r) { done.set_value(r); });
  auto result = done.get_future().get();
  ASSERT_TRUE(result.IsFaulted());
  // at(0) throws on an empty list, so a fault without an error also fails the test.
  EXPECT_EQ(result.errors.at(0).code, outside::MessagingError::InvalidTopic);
}

TEST(AttributionStandIn, RecordsAreJsonLinesInOrder) {
  test::TempDir dir;
  Lines lines;
  {
    outside::DesktopAttribution attribution(SettingsIn(dir.Path()), lines.Logger());
    attribution.TrackEvent({"abc123", 0.5, "USD"});
    attribution.TrackAdRevenue({"mediation", 0.002, "USD", "network", "unit", "Level"});
    attribution.SetPushToken("token");
    // The records are written in the background, so the test waits for the service to go idle and
    // then lets the block destroy it before reading the file.
    ASSERT_TRUE(test::WaitFor([&] { return !attribution.Busy(); }));
  }
  std::ifstream in(dir.Path() / "attribution.jsonl");
  std::vector<nlohmann::json> records;
  // One record stands on each line; parse throws on a broken line, which fails the test.
  for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["kind"], "event");
  EXPECT_EQ(records[0]["revenue"], 0.5);
  EXPECT_EQ(records[1]["kind"], "ad_revenue");
  EXPECT_EQ(records[1]["placement"], "Level");
  EXPECT_EQ(records[2]["kind"], "push_token");
  EXPECT_EQ(records[2]["token"], "token");
}

TEST(UrlStandIn, OnlyWebAddressesAndHeadlessRunsOnlyLogThem) {
  Lines lines;
  // The first argument makes the run headless: an accepted address gives true and a log line.
  outside::DesktopUrlOpener urls(true, lines.Logger());
  // Covers other schemes, addresses without a host, blanks and line breaks inside, a leading dash
  // and the empty text.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/",
                              "https://", "https:///path", "http://a.test/ b", "-x",
                              "https://a.test/\n--help", ""}) {
    EXPECT_FALSE(urls.OpenURL(refused)) << refused;
  }
  EXPECT_TRUE(urls.OpenURL("https://ferrowick.test/privacy"));
  // The scheme is compared without regard to case.
  EXPECT_TRUE(urls.OpenURL("HTTP://ferrowick.test/"));
  EXPECT_TRUE(lines.Has("Open URL: https://ferrowick.test/privacy"));
  EXPECT_TRUE(lines.Has("Refused to open \"file:///etc/passwd\": only http and https addresses"));
}

TEST(ShareStandIn, CopiesTheFileUnderATimeStampedNameAndLogsTheTexts) {
  test::TempDir dir;
  std::ofstream(dir.Path() / "shot.png") << "png bytes";
  Lines lines;
  outside::DesktopShareSheet share(dir.Path() / "pictures", lines.Logger());
  EXPECT_TRUE(share.Share(dir.Path() / "shot.png", "Ferrowick", "Level 12 done!", "Share"));
  // Sharing the same file again at once must still give a new name, even if both shares fall into
  // the same second.
  EXPECT_TRUE(share.Share(dir.Path() / "shot.png", "Ferrowick", "again", "Share"));
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "pictures"))
    copies.push_back(entry.path());
  ASSERT_EQ(copies.size(), 2u) << "the second share does not overwrite the first";
  // A directory is listed in no fixed order, so both copies are held to the same expectations.
  for (const auto& copy : copies) {
    EXPECT_TRUE(copy.filename().string().starts_with("Ferrowick-")) << copy;
    EXPECT_EQ(copy.extension(), ".png");
    std::ifstream in(copy);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "png bytes");
  }
  EXPECT_TRUE(lines.Has("Share text: Level 12 done!"));
  EXPECT_TRUE(lines.Has("Share subject: Ferrowick"));
  // A missing source file makes the share fail.
  EXPECT_FALSE(share.Share(dir.Path() / "missing.png", "", "", ""));
}

}  // namespace
