/*
 * Plays levels by starting the game executable as a separate process and judges a run by the last
 * event it wrote and by the preferences it left. Runs and preference calls that share a data
 * directory continue one player's progress, while a new temporary directory begins from nothing.
 * The commands go through a shell, so paths are put in single quotes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestEngine.h"
#include "TestPaths.h"

namespace {

// Runs the game executable headless on a level for at most 30 s of play; returns
// the last event it wrote.
nlohmann::json PlayLevel(const test::TempDir& data, int level, const std::string& how) {
  std::filesystem::path events = data.Path() / "events.jsonl";
  // Removes the events of an earlier run in the same directory, so they cannot pass for the result
  // of this one.
  std::filesystem::remove(events);
  std::string command = std::string(FERROWICK_BINARY) + " --headless --frames 1800 --level " +
                        std::to_string(level) + " " + how + " --data-dir '" + data.Path().string() +
                        "' --events '" + events.string() + "' >/dev/null 2>&1";
  // A failed exit is recorded together with its command, but the function still goes on to read
  // the events.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(events);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last.empty() ? nlohmann::json{} : nlohmann::json::parse(last);
}

std::string Replay(int level) {
  return "--replay '" + std::string(FERROWICK_TESTS_DIR) + "/data/replays/level_" +
         std::to_string(level) + "-hazard.txt'";
}

// Runs the executable's prefs command and returns what it prints without the line ends, so "6\n"
// compares equal to "6". If the process cannot be started, the result is empty.
std::string Prefs(const test::TempDir& data, const std::string& args) {
  std::string command = std::string(FERROWICK_BINARY) + " prefs " + args + " --data-dir '" +
                        data.Path().string() + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(HazardLevelsTest, AutoplayWinsEveryLevelFromOneToFifteen) {
  for (int level = 1; level <= 15; ++level) {
    // A new directory for each level keeps wins from carrying over to the next.
    test::TempDir data;
    nlohmann::json last = PlayLevel(data, level, "--autoplay");
    EXPECT_EQ(last.value("event", ""), "win") << "level " << level << ": " << last.dump();
    EXPECT_EQ(last.value("level", 0), level);
  }
}

TEST(HazardLevelsTest, RunningIntoTheHazardLosesWithItsReaction) {
  struct Case {
    int level;
    const char* reaction;
  };
  // Each level has its own recorded input that leads into the hazard, and the lose event must name
  // the reaction listed here.
  for (Case c : {Case{6, "Normal"}, Case{7, "Normal"}, Case{8, "Bomb"}, Case{9, "Bomb"},
                 Case{10, "Electric"}, Case{11, "Normal"}, Case{12, "Normal"}, Case{13, "Normal"},
                 Case{14, "None"}, Case{15, "Bomb"}}) {
    test::TempDir data;
    nlohmann::json last = PlayLevel(data, c.level, Replay(c.level));
    EXPECT_EQ(last.value("event", ""), "lose") << "level " << c.level << ": " << last.dump();
    EXPECT_EQ(last.value("reaction", ""), c.reaction) << "level " << c.level;
  }
}

TEST(HazardLevelsTest, TheFifthLossInARowPassesTheFrontierLevel) {
  test::TempDir data;
  // Sets up a player whose current and furthest level is 6. Status keys count from zero, so level
  // 6 is stored under LevelStatusKey5, where 2 means open and 3 passed.
  Prefs(data, "set FirstOpenKey 0");
  Prefs(data, "set LastLevelKey 6");
  Prefs(data, "set CurrentLevelKey 6");
  Prefs(data, "set LevelStatusKey5 2");
  for (int loss = 1; loss <= 4; ++loss) {
    // The first four losses only raise the count; the level's status stays at 2.
    EXPECT_EQ(PlayLevel(data, 6, Replay(6)).value("event", ""), "lose");
    EXPECT_EQ(Prefs(data, "get CountLoseAtLvX_Key"), std::to_string(loss));
    EXPECT_EQ(Prefs(data, "get LevelStatusKey5"), "2");
  }
  EXPECT_EQ(PlayLevel(data, 6, Replay(6)).value("event", ""), "lose");
  EXPECT_EQ(Prefs(data, "get LevelStatusKey5"), "3");  // passed
  EXPECT_EQ(Prefs(data, "get LevelStatusKey6"), "2");  // level 7 is next
  EXPECT_EQ(Prefs(data, "get LastLevelKey"), "7");
  EXPECT_EQ(Prefs(data, "get CurrentLevelKey"), "7");
}

TEST(HazardLevelsTest, AStoredLossCountAtIntMaxCountsAsTheFifthLoss) {
  test::TempDir data;
  Prefs(data, "set FirstOpenKey 0");
  Prefs(data, "set LastLevelKey 6");
  Prefs(data, "set CurrentLevelKey 6");
  Prefs(data, "set LevelStatusKey5 2");
  Prefs(data, "set LoseAtLvX_Key 6");
  // The largest int: adding one would overflow. The loss has to count as the fifth, leaving 5 in
  // the store and the level passed.
  Prefs(data, "set CountLoseAtLvX_Key 2147483647");
  // An equally extreme skin number must not keep the run from reaching its end.
  Prefs(data, "set CurrentSkinIDKey 2147483647");
  EXPECT_EQ(PlayLevel(data, 6, Replay(6)).value("event", ""), "lose");
  EXPECT_EQ(Prefs(data, "get CountLoseAtLvX_Key"), "5");
  EXPECT_EQ(Prefs(data, "get LevelStatusKey5"), "3");
}

}  // namespace
