#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

using test::Quote;
using test::RunGame;

std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

// Autoplay wins level 1, the player taps Next on the win popup, and level 2 is played.
TEST(PopupScenario, NextOnTheWinPopupLoadsLevel2AndTheStoreHasMovedOn) {
  test::TempDir dir;
  std::string dataDir = " --data-dir " + Quote(dir.Path().string());
  std::filesystem::path events = dir.Path() / "events.jsonl";
  // The Next button's centre on a 540x960 screen, tapped now and then once the popup is up.
  std::string taps;
  for (int frame = 240; frame <= 900; frame += 45)
    taps += " --click 270,525@" + std::to_string(frame);
  test::RunResult run = RunGame("--headless --level 1 --autoplay --play-on --frames 1000" + taps +
                                " --events " + Quote(events.string()) + dataDir);
  ASSERT_EQ(run.status, 0) << run.err;

  std::vector<std::string> seen;
  for (const auto& e : ReadEvents(events)) {
    std::string name = e["event"];
    if (name == "level_loaded") name += " " + std::to_string(e["level"].get<int>());
    if (name == "win") name += " " + std::to_string(e["level"].get<int>());
    if (name == "popup")
      name += " " + e["name"].get<std::string>() + " " + e["action"].get<std::string>();
    if (name.starts_with("level_loaded") || name.starts_with("win") || name.starts_with("popup"))
      seen.push_back(name);
  }
  std::vector<std::string> expected{"level_loaded 1", "win 1", "popup win open", "popup win close",
                                    "level_loaded 2"};
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + expected.size()), expected);

  EXPECT_EQ(RunGame("prefs get LevelStatusKey0" + dataDir).out, "3\n") << "level 1 passed";
  EXPECT_EQ(RunGame("prefs get LevelStatusKey1" + dataDir).out, "2\n") << "level 2 to play";
  EXPECT_EQ(RunGame("prefs get CurrentLevelKey" + dataDir).out, "2\n");
  EXPECT_EQ(RunGame("prefs get LastLevelKey" + dataDir).out, "2\n");
}

// A stroke out of the way loses level 1 (the hero falls out), the player taps Replay, and
// the fresh level waits for a stroke: the old hero, still falling until the end of the
// frame that replaced it, must not lose the new level.
TEST(PopupScenario, ReplayOnTheLosePopupStartsALevelThatWaits) {
  test::TempDir dir;
  std::filesystem::path replay = dir.Path() / "miss.txt";
  std::ofstream(replay) << "0.60 down 3.9 -7.2\n0.65 move 5.2 -7.2\n0.70 up 5.2 -7.2\n";
  std::filesystem::path events = dir.Path() / "events.jsonl";
  // The Replay button's centre on a 540x960 screen, once the lose popup is up.
  test::RunResult run = RunGame("--headless --level 1 --replay " + Quote(replay.string()) +
                                " --play-on --frames 700 --click 170,622@400 --events " +
                                Quote(events.string()) + " --data-dir " + Quote(dir.Path().string()));
  ASSERT_EQ(run.status, 0) << run.err;

  int loads = 0, losses = 0;
  for (const auto& e : ReadEvents(events)) {
    if (e["event"] == "level_loaded") ++loads;
    if (e["event"] == "lose") ++losses;
  }
  EXPECT_EQ(loads, 2) << "Replay loads the level again";
  EXPECT_EQ(losses, 1) << "the replayed level is not lost without a stroke";
}

}  // namespace
