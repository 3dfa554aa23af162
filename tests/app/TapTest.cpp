/*
 * Checks --tap twice: how its text is split into an object path and a frame number, by calling the
 * option parser directly, and what a tap does in a headless run of the executable. The runs use a
 * folder prepared by TapRun and are judged by the events file or the error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

using test::Quote;
using test::RunGame;

TEST(Tap, IsReadAsAPathAndAFrame) {
  std::string error;
  auto options = app::ParseAppOptions(
      {"--headless", "--tap", "Hint/Button@60", "--tap", "Reward@Win/Button@0"}, error);
  ASSERT_TRUE(options) << error;
  ASSERT_EQ(options->taps.size(), 2u);
  EXPECT_EQ(options->taps[0].path, "Hint/Button");
  EXPECT_EQ(options->taps[0].frame, 60);
  EXPECT_EQ(options->taps[1].path, "Reward@Win/Button") << "the frame follows the last @";
  EXPECT_EQ(options->taps[1].frame, 0);
  // Path and frame must both be there, and the path may not begin or end with a slash. Frame 0 is
  // accepted above, -1 is not, and neither is the largest signed 64-bit number.
  for (const char* bad : {"Hint", "@5", "Hint@", "Hint@x", "Hint@-1", "Hint/@5", "/Hint@5",
                          "Hint@9223372036854775807"})
    EXPECT_FALSE(app::ParseAppOptions({"--headless", "--tap", bad}, error)) << bad;
  EXPECT_FALSE(app::ParseAppOptions({"--tap", "Hint/Button@5"}, error)) << "needs --headless";
}

// The second run of a data folder opens on the main menu.
struct TapRun : ::testing::Test {
  test::TempDir dir;
  // Built from dir, so it has to be declared after it.
  std::string data = " --data-dir " + Quote(dir.Path().string());
  // A fatal failure in SetUp keeps the test body from running on an unprepared folder.
  void SetUp() override { ASSERT_EQ(RunGame("--headless --frames 5" + data).status, 0); }
};

TEST_F(TapRun, TapsTheObjectThroughThePointerAsAClickWould) {
  std::filesystem::path events = dir.Path() / "events.jsonl";
  // A tap at frame 30 of 120 leaves 90 frames for the level to load and be reported.
  auto run = RunGame("--headless --frames 120 --tap Buttons/Play@30 --events " +
                     Quote(events.string()) + data);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(events);
  bool started = false;
  for (std::string line; std::getline(in, line);)
    started |= nlohmann::json::parse(line)["event"] == "level_loaded";
  EXPECT_TRUE(started) << "the menu's Play button starts a level";
}

TEST_F(TapRun, NoMatchOrSeveralMatchesAreLoggedAndTapNothing) {
  // A tap that finds no single target does not fail the run. "Label" is only the end of a path and
  // fits several objects, so the log must name the candidates in full.
  auto run = RunGame("--headless --frames 40 --tap Nowhere/Button@10 --tap Label@20" + data);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("--tap Nowhere/Button@10: no active UI object"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("--tap Label@20: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Menu/Buttons/Play/Label"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("nothing is tapped"), std::string::npos) << run.err;
}

}  // namespace
