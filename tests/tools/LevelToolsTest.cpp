/*
 * Tests the tools that sample strokes, play, solve and validate levels, with level 2 as the usual
 * example. ParallelMap runs its jobs in worker processes that hand back text, so play tests call
 * ToText inside the job and RunResultFromText afterwards. The sampler tests go through many seeds
 * to check bounds and repeatability. The validator tests write their own levels into a temporary
 * folder that borrows the rest of the real assets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "TestPaths.h"
#include "support/TestEngine.h"
#include "tools/levels/LevelRun.h"
#include "tools/levels/Parallel.h"
#include "tools/levels/Solver.h"
#include "tools/levels/StrokeSampler.h"
#include "tools/levels/Validator.h"

namespace {

TEST(ParallelMapTest, KeepsTheOrderAndNamesTheResultOfAWorkerThatDied) {
  auto results = levels::ParallelMap(
      9,
      [](size_t i, const std::filesystem::path& scratch) {
        EXPECT_TRUE(std::filesystem::is_directory(scratch));
        // Ends the worker process at once, as a crash would, with no result for this job.
        if (i == 4) _exit(3);
        return std::to_string(i * i);
      },
      3);
  // There is a place for each job even when its worker died; the missing ones are empty.
  ASSERT_EQ(results.size(), 9u);
  // Worker 1 ran 1, then died at 4, so 7 was never run.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8}) EXPECT_EQ(results[i], std::to_string(i * i)) << i;
  EXPECT_FALSE(results[4]);
  EXPECT_FALSE(results[7]);
}

TEST(StrokeSamplerTest, SameSeedSameStrokeInsideTheAreaAndLongEnough) {
  levels::HeroState hero{{-4.5f, 6.5f}, {0, 0}};
  levels::DrawArea area;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    // Two calls with one seed must agree, so no random state may carry over from call to call.
    app::Stroke a = levels::SampleStroke(hero, seed), b = levels::SampleStroke(hero, seed);
    EXPECT_EQ(a.from.x, b.from.x);
    EXPECT_EQ(a.to.y, b.to.y);
    // SampleStroke is called without an area, so the bounds to check are those of a default
    // DrawArea.
    for (engine::Vector2 p : {a.from, a.to}) {
      EXPECT_GE(p.x, area.left);
      EXPECT_LE(p.x, area.right);
      EXPECT_GE(p.y, area.bottom);
      EXPECT_LE(p.y, area.top);
    }
    EXPECT_GT(std::hypot(a.to.x - a.from.x, a.to.y - a.from.y), 1.0f) << seed;
  }
}

TEST(StrokeSamplerTest, NudgeMovesEachEndByAtMostItsRadius) {
  app::Stroke stroke{{1, 2}, {3, -1}};
  for (uint64_t seed = 0; seed < 100; ++seed) {
    app::Stroke moved = levels::Nudge(stroke, 0.1f, seed);
    // The small extra allows for float rounding at the very edge of the radius.
    EXPECT_LE(std::hypot(moved.from.x - 1, moved.from.y - 2), 0.1f + 1e-6f);
    // The end started at y -1, hence the plus.
    EXPECT_LE(std::hypot(moved.to.x - 3, moved.to.y + 1), 0.1f + 1e-6f);
  }
}

TEST(LevelRunTest, AStrokeSetPlaysTheSameOnEveryRun) {
  std::vector<app::Stroke> hints = levels::HintStrokes(2);
  // Without hints the four runs would agree on a game in which nothing was drawn.
  ASSERT_FALSE(hints.empty());
  // Each run gets a scratch folder of its own, so that none can find files of another.
  auto results = levels::ParallelMap(4, [&](size_t i, const std::filesystem::path& scratch) {
    return levels::ToText(levels::PlayStrokes(2, hints, {}, scratch / std::to_string(i)));
  });
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    // Compares the whole text, not just the outcome. The first pass has already checked that
    // results[0] holds a value before it is read here.
    EXPECT_EQ(*result, *results[0]);
  }
  EXPECT_EQ(levels::RunResultFromText(*results[0]).outcome, levels::Outcome::Win);
}

TEST(LevelRunTest, ATimedStrokeIsPressedWhileTheHeroFliesAndPlaysTheSameOnEveryRun) {
  std::vector<app::Stroke> strokes = levels::HintStrokes(2);
  // Makes the stroke added below the second one, which run.strokes[1] relies on at the end.
  ASSERT_EQ(strokes.size(), 1u);
  // No freeze follows the first line: only its moment can bring this one.
  strokes.push_back({{3.5f, -4.6f}, {4.8f, -4.1f}, 0.3f});
  auto results = levels::ParallelMap(4, [&](size_t i, const std::filesystem::path& scratch) {
    return levels::ToText(levels::PlayStrokes(2, strokes, {}, scratch / std::to_string(i)));
  });
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, *results[0]);
  }
  levels::RunResult run = levels::RunResultFromText(*results[0]);
  EXPECT_EQ(run.outcome, levels::Outcome::Win);
  ASSERT_EQ(run.strokes.size(), 2u);
  // The moment has gone through ToText and back, so this also shows that the text form keeps it.
  EXPECT_FLOAT_EQ(run.strokes[1].after, 0.3f);
}

TEST(LevelRunTest, NoStrokeOrAStrokeAwayFromTheHeroDoesNotWin) {
  auto results = levels::ParallelMap(2, [](size_t i, const std::filesystem::path& scratch) {
    std::vector<app::Stroke> strokes;
    // Far to the side of the hero: it is let go and falls past everything.
    if (i == 1) strokes.push_back({{3.5f, -6.5f}, {4.8f, -6.0f}});
    levels::RunLimits limits;
    // Long enough for the stroke of job 1 to end in a loss, while job 0, which draws nothing, is
    // still undecided when time runs out.
    limits.seconds = 8;
    return levels::ToText(levels::PlayStrokes(2, strokes, limits, scratch / "run"));
  });
  EXPECT_EQ(levels::RunResultFromText(*results[0]).outcome, levels::Outcome::Unfinished);
  EXPECT_EQ(levels::RunResultFromText(*results[1]).outcome, levels::Outcome::Lose);
}

TEST(SolverTest, FindsAWinOnAStarterLevelThatReplaysAsAWin) {
  levels::SolveOptions options;
  options.samples = 300;
  options.candidates = 2;
  levels::SolveReport report = levels::Solve(2, options);
  // Stops here on failure, since the checks that follow need a solution to look at.
  ASSERT_TRUE(report.winnable);
  EXPECT_EQ(report.strokesNeeded, 1);
  EXPECT_GT(report.density, 0);
  EXPECT_LE(report.density, 1);
  ASSERT_EQ(report.solution.size(), 1u);
  EXPECT_TRUE(report.tolerance.exactWins);
  // Measures the same solution again with the same options; an equal number of wins shows that the
  // measurement is repeatable.
  levels::Tolerance again = levels::MeasureTolerance(2, report.solution, options);
  EXPECT_TRUE(again.exactWins);
  EXPECT_EQ(again.wins, report.tolerance.wins);
}

// A copy of the game's data whose levels a test writes.
class ValidatorTest : public ::testing::Test {
 protected:
  // Links every entry of the real assets except Levels, which becomes an empty folder here. The
  // validator finds the game's other data, and levels written by a test never touch the real ones.
  void SetUp() override {
    std::filesystem::path real = std::filesystem::path(FERROWICK_TESTS_DIR) / "../assets";
    for (const auto& entry : std::filesystem::directory_iterator(real))
      if (entry.path().filename() != "Levels")
        std::filesystem::create_directory_symlink(entry.path(),
                                                  dir_.Path() / entry.path().filename());
    std::filesystem::create_directory(dir_.Path() / "Levels");
  }
  void WriteLevel(int n, const std::string& text) {
    std::ofstream(dir_.Path() / "Levels" / ("Level_" + std::to_string(n) + ".json")) << text;
  }
  // A real level with one change to its JSON text.
  void CopyLevel(int from, int to, const std::string& find = "", const std::string& put = "") {
    std::ifstream in(std::filesystem::path(FERROWICK_TESTS_DIR) / "../assets/Levels" /
                     ("Level_" + std::to_string(from) + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!find.empty()) {
      size_t at = text.find(find);
      // A find text that is not in the level fails the test instead of quietly testing an
      // unchanged copy. ASSERT returns from this helper alone, so the level is then not written.
      ASSERT_NE(at, std::string::npos) << find;
      // Replaces the first match, so the find text has to be long enough to hit the right place.
      text.replace(at, find.size(), put);
    }
    WriteLevel(to, text);
  }
  std::vector<std::string> Faults(int level) {
    std::vector<std::string> messages;
    for (const auto& fault : levels::ValidateLevel(level, dir_.Path())) {
      // Each fault must carry the number of the level asked for; the callers then compare messages
      // alone.
      EXPECT_EQ(fault.level, level);
      messages.push_back(fault.message);
    }
    return messages;
  }
  test::TempDir dir_;
};

TEST_F(ValidatorTest, NamesEachFaultOfABrokenOrIncompleteLevel) {
  WriteLevel(
      1,
      R"({"name": "Level_1", "components": [{"type": "Level"}], "children": [{"name": "Placeholder"}]})");
  // Cut off in the middle of the list, so it is not valid JSON.
  WriteLevel(2, R"({"name": "Level_2", "children": [ )");
  // Empties the hints of level 6 and moves the old list under another key, which keeps the JSON
  // valid: the load has to fail on the content, not on the syntax.
  CopyLevel(6, 3, R"("hints": [)", R"("hints": [], "unused": [)");
  using ::testing::Contains;
  using ::testing::HasSubstr;
  EXPECT_THAT(Faults(1), Contains("is a placeholder"));
  EXPECT_THAT(Faults(1), Contains("has no character"));
  EXPECT_THAT(Faults(1), Contains("has no goal"));
  std::vector<std::string> broken = Faults(2);
  // A level that cannot be parsed gets this one fault, with no complaints about a missing
  // character or goal on top.
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_THAT(broken[0], HasSubstr("does not load: Could not load template Levels/Level_2"));
  EXPECT_THAT(Faults(3), Contains(HasSubstr("does not load")));
}

TEST_F(ValidatorTest, AHazardOrMoverLeavingANarrowScreenIsNamed) {
  CopyLevel(2, 1);
  // An unchanged real level comes first, to show that the linked folder adds no faults of its own.
  EXPECT_THAT(Faults(1), ::testing::IsEmpty());
  // A saw at x 5.1 shows on a 1080x1920 screen but not on the narrowest one.
  CopyLevel(7, 2, "-0.6,\n        -1.7", "5.1,\n        -1.7");
  std::vector<std::string> faults = Faults(2);
  ASSERT_EQ(faults.size(), 1u);
  // The reach is measured at the saw's edge, not its centre: 5.1 plus 0.45 gives 5.55.
  EXPECT_THAT(faults[0], ::testing::HasSubstr("SawL reaches x 5.55, outside the narrowest"));
}

}  // namespace
