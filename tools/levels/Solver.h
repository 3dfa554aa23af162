#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/PlayDriver.h"
#include "tools/levels/LevelRun.h"

namespace levels {

struct SolveOptions {
  int samples = 2000;       // strokes sampled at each step of the search
  int maxStrokes = 3;       // longest stroke set searched
  int solutionStrokes = 1;  // the search goes on until sets this long win, to show as hints
  int branches = 3;         // hero states carried from one step to the next
  int candidates = 8;       // winning stroke sets whose tolerance is measured
  int trials = 10;          // nudged replays per tolerance measure
  float nudge = 0.1f;       // how far each end of a stroke is moved in those replays
  uint64_t seed = 1;
  double seconds = 20;  // play budget of one run
  int workers = 0;      // 0: every core
};

// How a fixed stroke set fares: exactly as given, and with its ends nudged.
struct Tolerance {
  bool exactWins = false;
  int wins = 0;  // nudged replays won
  int trials = 0;
};

struct SolveReport {
  int level = 0;
  bool winnable = false;
  // The chance that a sampled stroke does what the step needs (reach the next
  // freeze, or win at the last step), multiplied over the steps.
  double density = 0;
  std::vector<double> stepDensity;
  int strokesNeeded = 0;
  std::vector<app::Stroke> solution;  // the most forgiving winning set found
  Tolerance tolerance;
  int runs = 0;
  double seconds = 0;  // wall time
};

SolveReport Solve(int level, const SolveOptions& options);

Tolerance MeasureTolerance(int level, const std::vector<app::Stroke>& strokes,
                           const SolveOptions& options);

// A fixed stroke set played once, with where the hero was at each press (and at a freeze
// after the last stroke, which ends the run).
struct Played {
  RunResult run;
  std::vector<HeroState> heroAtStroke;
};
Played PlayAndWatch(int level, const std::vector<app::Stroke>& strokes);

// The level's hint strokes as its template has them (empty when it has none or does not load).
std::vector<app::Stroke> HintStrokes(int level);

std::string ToJson(const SolveReport& report);
std::string StrokesText(const std::vector<app::Stroke>& strokes);

}  // namespace levels
