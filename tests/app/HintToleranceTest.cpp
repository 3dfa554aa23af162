#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "support/TestEngine.h"

namespace {

constexpr int kTries = 10;
constexpr float kNudge = 0.1f;  // about 5 px on a phone

// The two ends of try i each moved the whole nudge, in directions spread
// round the circle and different for the two ends.
std::string NudgeOf(int i) {
  double start = 2 * std::numbers::pi * i / kTries;
  double end = 2 * std::numbers::pi * ((3 * i + 2) % kTries) / kTries;
  char text[96];
  std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f,%.4f", kNudge * std::cos(start),
                kNudge * std::sin(start), kNudge * std::cos(end), kNudge * std::sin(end));
  return text;
}

// Plays one level on the executable with its hint strokes nudged: won or not.
bool WinsNudged(int level, int i) {
  test::TempDir dir;
  std::filesystem::path events = dir.Path() / "events.jsonl";
  std::string command = std::string(FERROWICK_BINARY) + " --headless --level " +
                        std::to_string(level) + " --autoplay-nudge " + NudgeOf(i) +
                        " --frames 1800 --events " + events.string() + " --data-dir " +
                        dir.Path().string() + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(events);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  return !last.empty() && nlohmann::json::parse(last).value("event", "") == "win";
}

// A player's stroke is never exactly the hint's: the levels must forgive a little.
TEST(HintTolerance, NudgedHintStrokesWinEightTimesInTenOnTheStarterLevels) {
  constexpr int kFirst = 1, kLast = 15;
  std::vector<std::future<int>> wins;
  for (int level = kFirst; level <= kLast; ++level)
    wins.push_back(std::async(std::launch::async, [level] {
      int won = 0;
      for (int i = 0; i < kTries; ++i) won += WinsNudged(level, i);
      return won;
    }));
  std::cout << "level  wins of " << kTries << "\n";
  for (int level = kFirst; level <= kLast; ++level) {
    int won = wins[level - kFirst].get();
    std::cout << level << "  " << won << "\n";
    EXPECT_GE(won, 8) << "level " << level;
  }
}

}  // namespace
