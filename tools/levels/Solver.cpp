#include "tools/levels/Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "hints/Hint.h"
#include "tools/levels/LevelRun.h"
#include "tools/levels/Parallel.h"
#include "tools/levels/StrokeSampler.h"

namespace levels {

namespace {

int Workers(const SolveOptions& options) {
  return options.workers > 0 ? options.workers : DefaultWorkers();
}

// The strokes of a run that a later stroke may follow, and how the run went on after them.
struct Branch {
  std::vector<app::Stroke> prefix;
  bool frozen = false;   // it stopped at a freeze, where the next stroke is drawn
  double sinceLast = 0;  // game seconds from its last stroke to that freeze or to its end
};

// A later stroke is pressed at a freeze, or at a moment while the hero flies: at least this
// long after the previous release (so that its line has caught the hero) and at most so long.
constexpr float kEarliestPress = 0.1f;
constexpr float kLatestPress = 4.0f;
// Without a freeze, a run is worth following when the hero was still in play this long.
constexpr double kFollowable = 1.0;

bool Followable(const RunResult& run) {
  return run.outcome == Outcome::Frozen || run.outcome == Outcome::Unfinished ||
         (run.outcome == Outcome::Lose && run.sinceLast >= kFollowable);
}

// When the next stroke of a branch is pressed: mostly at its freeze when it has one, else at
// a moment before the run ended; 0 stands for the freeze.
float SamplePressTime(const Branch& branch, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  if (branch.frozen && uniform(0, 1) < 0.75) return 0;
  double latest = std::min<double>(kLatestPress, branch.sinceLast);
  if (latest <= kEarliestPress) return 0;
  return static_cast<float>(std::round(uniform(kEarliestPress, latest) * 100) / 100);
}

// Plays every job of a step: the branch's strokes, then a sampled one, up to the next freeze.
std::vector<RunResult> RunStep(int level, const std::vector<Branch>& branches, int perBranch,
                               int step, const SolveOptions& options) {
  size_t count = branches.size() * static_cast<size_t>(perBranch);
  auto results = ParallelMap(
      count,
      [&](size_t job, const std::filesystem::path& scratch) {
        const Branch& branch = branches[job / perBranch];
        uint64_t seed = MixSeed(MixSeed(options.seed, static_cast<uint64_t>(step)), job);
        const int drawn = static_cast<int>(branch.prefix.size());
        StrokeChooser chooser = [&](int at, const HeroState& hero) -> std::optional<app::Stroke> {
          if (at < drawn) return branch.prefix[at];
          return SampleStroke(hero, seed);
        };
        float pressAt = drawn > 0 ? SamplePressTime(branch, MixSeed(seed, 0x71)) : 0;
        PressTimer timer = [&](int at) {
          return at < drawn ? branch.prefix[at].after : at == drawn ? pressAt : 0.0f;
        };
        RunLimits limits;
        limits.seconds = options.seconds;
        limits.stopAtStep = drawn + 1;
        return ToText(PlayLevel(level, chooser, limits, scratch / std::to_string(job), timer));
      },
      Workers(options));
  std::vector<RunResult> runs;
  runs.reserve(results.size());
  for (const auto& text : results) runs.push_back(text ? RunResultFromText(*text) : RunResult{});
  return runs;
}

// Up to n entries spread evenly over the list.
template <class T>
std::vector<T> Spread(const std::vector<T>& items, size_t n) {
  if (items.size() <= n) return items;
  std::vector<T> picked;
  for (size_t i = 0; i < n; ++i) picked.push_back(items[i * items.size() / n]);
  return picked;
}

}  // namespace

Tolerance MeasureTolerance(int level, const std::vector<app::Stroke>& strokes,
                           const SolveOptions& options) {
  auto results = ParallelMap(
      static_cast<size_t>(options.trials) + 1,
      [&](size_t trial, const std::filesystem::path& scratch) {
        std::vector<app::Stroke> played = strokes;
        if (trial > 0)
          for (size_t s = 0; s < played.size(); ++s)
            played[s] = Nudge(played[s], options.nudge, MixSeed(MixSeed(options.seed, trial), s));
        RunLimits limits;
        limits.seconds = options.seconds;
        return ToText(PlayStrokes(level, played, limits, scratch / std::to_string(trial)));
      },
      Workers(options));
  Tolerance tolerance;
  tolerance.trials = options.trials;
  for (size_t i = 0; i < results.size(); ++i) {
    bool won = results[i] && RunResultFromText(*results[i]).outcome == Outcome::Win;
    if (i == 0)
      tolerance.exactWins = won;
    else
      tolerance.wins += won;
  }
  return tolerance;
}

SolveReport Solve(int level, const SolveOptions& options) {
  auto started = std::chrono::steady_clock::now();
  SolveReport report;
  report.level = level;
  report.density = 1;
  std::vector<Branch> branches{Branch{}};
  std::vector<std::vector<app::Stroke>> wins, shown;
  for (int step = 0; step < options.maxStrokes && !branches.empty(); ++step) {
    int perBranch = std::max(1, options.samples / static_cast<int>(branches.size()));
    std::vector<RunResult> runs = RunStep(level, branches, perBranch, step, options);
    report.runs += static_cast<int>(runs.size());
    std::vector<Branch> frozen, flying;
    size_t won = 0;
    bool firstWinningStep = report.strokesNeeded == 0;
    for (const RunResult& run : runs) {
      if (run.outcome == Outcome::Win) {
        ++won;
        if (firstWinningStep) wins.push_back(run.strokes);
        if (step + 1 >= options.solutionStrokes) shown.push_back(run.strokes);
      }
      if (!Followable(run)) continue;
      bool atFreeze = run.outcome == Outcome::Frozen;
      (atFreeze ? frozen : flying).push_back(Branch{run.strokes, atFreeze, run.sinceLast});
    }
    // What a step needs: reach the next freeze; in a level without one, keep the hero in play.
    size_t followable = frozen.empty() ? flying.size() : frozen.size();
    if (report.strokesNeeded == 0) {
      if (won > 0) {
        report.stepDensity.push_back(static_cast<double>(won) / runs.size());
        report.strokesNeeded = step + 1;
      } else {
        report.stepDensity.push_back(static_cast<double>(followable) / runs.size());
      }
    }
    if (!shown.empty()) break;
    // Freezes first: there the next stroke has the most time to be right.
    branches = Spread(frozen, static_cast<size_t>(options.branches));
    for (Branch& b : Spread(flying, static_cast<size_t>(options.branches) - branches.size()))
      branches.push_back(std::move(b));
  }
  for (double d : report.stepDensity) report.density *= d;
  report.winnable = !wins.empty();
  if (!report.winnable) report.density = 0;
  if (shown.empty()) shown = wins;
  // The most forgiving of a few winners is the one to show as the hint.
  for (const auto& candidate : Spread(shown, static_cast<size_t>(options.candidates))) {
    Tolerance t = MeasureTolerance(level, candidate, options);
    report.runs += t.trials + 1;
    bool better = report.solution.empty() || (t.exactWins && !report.tolerance.exactWins) ||
                  (t.exactWins == report.tolerance.exactWins && t.wins > report.tolerance.wins);
    if (better) {
      report.solution = candidate;
      report.tolerance = t;
    }
    if (t.exactWins && t.wins == t.trials) break;
  }
  report.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

Played PlayAndWatch(int level, const std::vector<app::Stroke>& strokes) {
  auto results = ParallelMap(
      1,
      [&](size_t, const std::filesystem::path& scratch) {
        RunResult watched;  // carries the hero's states as the strokes' moments
        StrokeChooser chooser = [&](int step, const HeroState& hero) -> std::optional<app::Stroke> {
          watched.strokes.push_back({hero.position, hero.velocity});
          if (step >= static_cast<int>(strokes.size())) return std::nullopt;
          return strokes[step];
        };
        PressTimer timer = [&](int step) {
          return step < static_cast<int>(strokes.size()) ? strokes[step].after : 0.0f;
        };
        RunResult run = PlayLevel(level, chooser, {}, scratch / "play", timer);
        return ToText(run) + "\n" + ToText(watched);
      },
      1);
  Played played;
  if (!results[0]) return played;
  size_t split = results[0]->find('\n');
  played.run = RunResultFromText(results[0]->substr(0, split));
  for (const app::Stroke& s : RunResultFromText(results[0]->substr(split + 1)).strokes)
    played.heroAtStroke.push_back({s.from, s.to});
  return played;
}

std::vector<app::Stroke> HintStrokes(int level) {
  auto results = ParallelMap(
      1,
      [level](size_t, const std::filesystem::path& scratch) {
        std::vector<app::Stroke> strokes;
        {
          engine::EngineOptions options;
          options.settings = engine::AppSettings::ForDataDir(scratch / "hints");
          options.echoLog = false;
          engine::Engine engine(options);
          if (engine::LoadScene(engine, "Scene/Main")) {
            app::StartLevel(engine, level);
            GameController* game = GameController::instance.get();
            if (Level* current = game ? game->currentLevel.get() : nullptr)
              for (const auto& hint : current->hints) {
                const engine::LineRenderer* line = hint ? hint->lineRenderer.get() : nullptr;
                if (!line || line->PositionCount() < 2) break;
                strokes.push_back({line->GetPosition(0).XY(),
                                   line->GetPosition(line->PositionCount() - 1).XY(),
                                   hint->drawAfter});
              }
          }
        }
        RunResult carrier;
        carrier.strokes = strokes;
        return ToText(carrier);
      },
      1);
  return results[0] ? RunResultFromText(*results[0]).strokes : std::vector<app::Stroke>{};
}

std::string StrokesText(const std::vector<app::Stroke>& strokes) {
  std::ostringstream out;
  for (size_t i = 0; i < strokes.size(); ++i) {
    const app::Stroke& s = strokes[i];
    if (i) out << "; ";
    out << "(" << s.from.x << ", " << s.from.y << ") to (" << s.to.x << ", " << s.to.y << ")";
    if (s.after > 0) out << " at " << s.after << " s";
  }
  return out.str();
}

std::string ToJson(const SolveReport& report) {
  nlohmann::ordered_json out;
  out["level"] = report.level;
  out["winnable"] = report.winnable;
  out["density"] = report.density;
  out["stepDensity"] = report.stepDensity;
  out["strokes"] = report.strokesNeeded;
  nlohmann::json solution = nlohmann::json::array();
  for (const app::Stroke& s : report.solution) {
    nlohmann::json stroke = {{s.from.x, s.from.y}, {s.to.x, s.to.y}};
    if (s.after > 0) stroke.push_back(s.after);
    solution.push_back(stroke);
  }
  out["solution"] = solution;
  out["exactWins"] = report.tolerance.exactWins;
  out["toleranceWins"] = report.tolerance.wins;
  out["toleranceTrials"] = report.tolerance.trials;
  out["runs"] = report.runs;
  out["seconds"] = report.seconds;
  return out.dump();
}

}  // namespace levels
