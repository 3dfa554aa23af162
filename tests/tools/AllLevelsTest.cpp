#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TestPaths.h"
#include "tools/levels/LevelRun.h"
#include "tools/levels/Parallel.h"
#include "tools/levels/Validator.h"

namespace {

constexpr int kLevels = 200;
// Under the sanitizers a level plays about a hundred times slower: that build checks every
// tenth level, the plain build all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStride = 10;
#else
constexpr int kStride = 1;
#endif

// A level still waiting for its content holds a child named "Placeholder"; the
// validator names those, and play is checked on the real ones.
bool IsPlaceholder(int level) {
  std::ifstream in(std::string(FERROWICK_TESTS_DIR) + "/../assets/Levels/Level_" +
                   std::to_string(level) + ".json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("\"Placeholder\"") != std::string::npos;
}

std::vector<int> RealLevels() {
  std::vector<int> real;
  for (int n = 1; n <= kLevels; n += kStride)
    if (!IsPlaceholder(n)) real.push_back(n);
  return real;
}

// The last event of the game executable's own autoplay of a level: its hint
// strokes, drawn as a player would, for at most 30 s of play.
std::string AutoplayOutcome(int level, const std::filesystem::path& scratch) {
  std::filesystem::path data = scratch / ("autoplay-" + std::to_string(level));
  std::filesystem::path events = data / "events.jsonl";
  std::filesystem::create_directories(data);
  std::string command = std::string(FERROWICK_BINARY) + " --headless --frames 1800 --level " +
                        std::to_string(level) + " --autoplay --data-dir '" + data.string() +
                        "' --events '" + events.string() + "' >/dev/null 2>&1";
  std::string last = "exit status " + std::to_string(std::system(command.c_str()));
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) last = line;
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return last;
}

TEST(AllLevelsTest, AutoplayWinsEveryLevelByItsOwnHints) {
  std::vector<int> real = RealLevels();
  auto results =
      levels::ParallelMap(real.size(), [&](size_t i, const std::filesystem::path& scratch) {
        return AutoplayOutcome(real[i], scratch);
      });
  for (size_t i = 0; i < real.size(); ++i) {
    int level = real[i];
    const auto& last = results[i];
    ASSERT_TRUE(last) << "level " << level;
    nlohmann::json event = nlohmann::json::parse(*last, nullptr, false);
    EXPECT_EQ(event.is_object() ? event.value("event", "") : "", "win")
        << "level " << level << ": " << *last;
  }
}

TEST(AllLevelsTest, NoLevelIsWonWithoutAStroke) {
  std::vector<int> real = RealLevels();
  auto results = levels::ParallelMap(real.size(), [&](size_t i,
                                                      const std::filesystem::path& scratch) {
    levels::RunLimits limits;
    limits.seconds = 3;
    return levels::ToText(levels::PlayStrokes(real[i], {}, limits, scratch / std::to_string(i)));
  });
  for (size_t i = 0; i < real.size(); ++i) {
    int level = real[i];
    ASSERT_TRUE(results[i]) << "level " << level;
    levels::Outcome outcome = levels::RunResultFromText(*results[i]).outcome;
    EXPECT_NE(outcome, levels::Outcome::Win) << "level " << level;
    EXPECT_NE(outcome, levels::Outcome::NotLoaded) << "level " << level;
  }
}

TEST(AllLevelsTest, TheValidatorFindsNoFaultInARealLevel) {
  for (const levels::Fault& fault : levels::ValidateLevels(RealLevels()))
    ADD_FAILURE() << "Level " << fault.level << ": " << fault.message;
}

}  // namespace
