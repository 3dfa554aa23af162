/*
 * Plays levels without a window and checks how each run ends. Most tests start the built
 * executable and read its exit status, error text and event log; the script reader is also called
 * directly, and the last test runs the play loop inside the test process on a damaged copy of the
 * assets. The event log is the main evidence: one JSON object a line, from level_loaded to win.
 * Each run has its own temporary folder for scripts, events and saved data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "app/PlayScript.h"
#include "engine/resources/SceneLoader.h"
#include "support/TestEngine.h"
#include "TestPaths.h"

namespace {

// Standard output is dropped and error output goes through a file, which is read before the
// temporary folder is removed on return. The result is -1 if the command did not exit normally.
int RunFerrowick(const std::string& args, std::string* err = nullptr) {
  test::TempDir errDir;
  std::string errFile = (errDir.Path() / "err.txt").string();
  int status = std::system(
      (std::string(FERROWICK_BINARY) + " " + args + " >/dev/null 2>" + errFile).c_str());
  if (err) {
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    *err = text.str();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  // The ads' own events are not what these runs test.
  for (std::string line; std::getline(in, line);)
    if (auto event = nlohmann::json::parse(line); event["event"] != "ad") events.push_back(event);
  return events;
}

TEST(HeadlessPlay, AutoplayWinsEveryStarterLevel) {
  for (int level = 1; level <= 5; ++level) {
    test::TempDir dir;
    std::filesystem::path events = dir.Path() / "events.jsonl";
    ASSERT_EQ(RunFerrowick("--headless --level " + std::to_string(level) +
                           " --autoplay --frames 1200 --events " + events.string() +
                           " --data-dir " + dir.Path().string()),
              0);
    auto log = ReadEvents(events);
    // Stops here on an empty log, because front() and back() below need at least one event.
    ASSERT_FALSE(log.empty()) << level;
    EXPECT_EQ(log.front()["event"], "level_loaded");
    EXPECT_EQ(log.front()["level"], level);
    EXPECT_EQ(log.front()["t"], 0.0);
    // A win has to be the last event, so neither running out of the 1200 frames nor an event
    // logged after the win would pass.
    EXPECT_EQ(log.back()["event"], "win") << "level " << level << ": " << log.back().dump();
    EXPECT_EQ(log.back()["level"], level);
    // Times may repeat, as several events can fall in one frame, but may not go back.
    for (size_t i = 1; i < log.size(); ++i) EXPECT_GE(log[i]["t"], log[i - 1]["t"]);
  }
}

TEST(HeadlessPlay, ReplayDrawsTheStrokesOfItsFile) {
  test::TempDir dir;
  std::filesystem::path script = dir.Path() / "level1.txt", events = dir.Path() / "events.jsonl";
  // Each step is a time, an action and a world position. A comment line, a trailing comment and a
  // blank line are mixed in and must be skipped. The unnamed stream closes at the end of the
  // statement, so the file is complete before the game reads it.
  std::ofstream(script) << "# the hint stroke of level 1\n"
                           "0.5 down -3.2 1.2\n0.55 move -2 0.8\n0.6 move 0.3 0.2  # end\n\n"
                           "0.65 up 0.3 0.2\n";
  ASSERT_EQ(
      RunFerrowick("--headless --level 1 --replay " + script.string() + " --frames 600 --events " +
                   events.string() + " --data-dir " + dir.Path().string()),
      0);
  auto log = ReadEvents(events);
  // Guards the fixed indexes below: entry 0 is the level load, 1 the stroke and 2 the line made
  // from it.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1]["event"], "stroke");
  EXPECT_EQ(log[1]["result"], "line");
  // The stroke starts where the script's "down" step put the pointer.
  EXPECT_EQ(log[1]["start"], nlohmann::json::array({-3.2, 1.2}));
  EXPECT_EQ(log[2]["event"], "line_created");
  EXPECT_EQ(log.back()["event"], "win");
}

TEST(HeadlessPlay, ABadReplayLineIsNamedAndExitsWithStatus2) {
  test::TempDir dir;
  std::filesystem::path script = dir.Path() / "bad.txt";
  std::ofstream(script) << "0.5 down 0 0\n# fine\n0.6 drag 1 1\n";
  std::string err;
  EXPECT_EQ(RunFerrowick("--headless --level 1 --replay " + script.string() + " --data-dir " +
                             dir.Path().string(),
                         &err),
            2);
  EXPECT_NE(err.find("line 3"), std::string::npos) << err;
}

TEST(PlayScript, RejectsMalformedLines) {
  // Covers missing, extra and unreadable fields, a negative or huge time, a position that is not a
  // number, and a step at 0.5 that comes after one at 1.
  for (const char* text : {"1 down 0", "x down 0 0", "1 down 0 0 extra", "-1 up 0 0",
                           "1 up 0 0\n0.5 up 0 0", "1 up nan 0", "1e9 down 0 0"}) {
    std::istringstream in(text);
    std::string error;
    EXPECT_FALSE(app::ReadPlayScript(in, error)) << text;
    EXPECT_NE(error.find("line "), std::string::npos) << text;
  }
  std::istringstream good("  # nothing\n0 down 1 2\n0.25 move 1.5 2 # comment\n0.5 up 3 2\n");
  std::string error;
  auto steps = app::ReadPlayScript(good, error);
  ASSERT_TRUE(steps) << error;
  // Four lines give three steps, since the indented comment makes none.
  ASSERT_EQ(steps->size(), 3u);
  EXPECT_EQ((*steps)[1].kind, engine::InputEvent::Kind::PointerMove);
  EXPECT_EQ((*steps)[2].world, (engine::Vector2{3, 2}));
}

TEST(PlayScript, ABadLineIsQuotedShortAndEscaped) {
  // The first line runs to five million characters and the second is short; both carry terminal
  // control bytes.
  for (std::string line : {"\x1b]0;title\x07 down 0 0 " + std::string(5'000'000, 'x'),
                           "\x1b[2J" + std::string(100, 'y')}) {
    std::istringstream in("0 down 0 0\n" + line + "\n");
    std::string error;
    EXPECT_FALSE(app::ReadPlayScript(in, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // The limit covers the whole message, so the long line can only be quoted in part.
    EXPECT_LT(error.size(), 200u);
    // Only the raw escape byte is forbidden; a written-out form of it may appear.
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  }
}

// Nothing could ever end a level that was never made: the run says which one and stops.
TEST(HeadlessPlay, ALevelThatCannotBeLoadedEndsTheRunWithStatus2) {
  // Two ways for a level to fail: the file is gone, or its JSON breaks off inside an open list.
  for (bool removed : {false, true}) {
    test::TempDir dir;
    std::filesystem::path assets = dir.Path() / "assets", level = assets / "Levels/Level_3.json";
    // A full copy, so that spoiling one level leaves the real assets untouched.
    std::filesystem::copy(std::filesystem::path(FERROWICK_TESTS_DIR) / "../assets", assets,
                          std::filesystem::copy_options::recursive);
    if (removed)
      std::filesystem::remove(level);
    else
      std::ofstream(level) << "{\"name\": \"Level_3\", \"children\": [";
    engine::EngineOptions engineOptions;
    engineOptions.echoLog = false;
    engineOptions.settings = engine::AppSettings::ForDataDir(dir.Path() / "data");
    // Set after ForDataDir(), whose result replaces the whole settings object and would undo an
    // earlier assignment.
    engineOptions.settings.assetsDir = assets;
    engine::Engine engine(engineOptions);
    ASSERT_TRUE(engine::LoadScene(engine, "Scene/Main"));
    app::AppOptions options;
    options.headless = true;
    options.level = 3;
    options.autoplay = true;
    // The play runs inside this process, so its error output is captured here instead of through a
    // file.
    testing::internal::CaptureStderr();
    int status = app::RunHeadlessPlay(engine, options);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << removed;
    EXPECT_NE(err.find("level 3 could not be loaded"), std::string::npos) << err;
    // The run has to give up within a few frames, not wait for a win that cannot come.
    EXPECT_LT(engine.GetTime().FrameCount(), 5);
  }
}

}  // namespace
