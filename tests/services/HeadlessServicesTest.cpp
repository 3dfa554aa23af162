/*
 * Runs the built game through the shell and checks its exit status, its log and the files it
 * writes. RunGame waits for the process to end, then hands back its standard error as the log. One
 * test feeds it a configuration from a local server and a push message from a file; the other
 * gives it options it must refuse with status 2.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TestPaths.h"
#include "support/LocalServer.h"
#include "support/TestEngine.h"

namespace {

std::string Read(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty string, so a missing output shows up in the
  // caller's check.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the game; answers its exit status and fills the log it wrote.
int RunGame(const std::string& args, const std::filesystem::path& dir, std::string& log) {
  std::filesystem::path err = dir / "err.txt";
  int status = std::system(
      (std::string(FERROWICK_BINARY) + " " + args + " >/dev/null 2>" + err.string()).c_str());
  log = Read(err);
  // The raw status is not the exit code itself: on Linux an exit with 2 arrives as 512. -1 stands
  // for a shell that did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessServices, ARunFetchesTheServedConfigurationAndRecordsItsEvents) {
  test::LocalServer server;
  server.Routes().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"adduration": "45", "banner_refresh_time": "20"})", "application/json");
  });
  test::TempDir dir;
  std::filesystem::path data = dir.Path() / "data";
  // The temporary stream closes at the end of this statement, so the message is fully written
  // before the game starts.
  std::ofstream(dir.Path() / "message.json") << R"({"title": "Hi", "data": {"level": "17"}})";
  std::string log;
  ASSERT_EQ(RunGame("--headless --frames 3 --level 1 --data-dir " + data.string() + " --remote-config " +
                    server.Url("/config") + " --push-message " + (dir.Path() / "message.json").string(),
                dir.Path(), log),
            0)
      << log;
  // The answers arrived although three frames are over in a moment.
  for (const char* line : {"Fetch completed successfully!", "key: adduration - 45",
                           "key: banner_refresh_time - 20", "Received a new message", "title: Hi",
                           " level: 17", "Remote data loaded and ready"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The value was served as a string and has to be saved as one: "45", not the number 45.
  EXPECT_EQ(nlohmann::json::parse(Read(data / "remote_config.json"))["adduration"], "45");
  EXPECT_NE(Read(data / "analytics.jsonl").find("\"name\":\"LevelLoaded_01\""), std::string::npos);
  EXPECT_NE(Read(data / "attribution.jsonl").find("\"kind\":\"push_token\""), std::string::npos);
}

TEST(HeadlessServices, BadServiceOptionsAreRefused) {
  test::TempDir dir;
  std::string log;
  EXPECT_EQ(RunGame("--headless --remote-config file:///etc/passwd", dir.Path(), log), 2);
  EXPECT_NE(log.find("--remote-config needs an http or https address"), std::string::npos) << log;
  // none.json is never created in this fresh directory, so the option names a missing file.
  EXPECT_EQ(RunGame("--headless --push-message " + (dir.Path() / "none.json").string(), dir.Path(), log), 2);
  EXPECT_NE(log.find("is not a readable file"), std::string::npos) << log;
}

}  // namespace
