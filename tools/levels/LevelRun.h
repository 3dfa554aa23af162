#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayDriver.h"
#include "engine/core/Math.h"

namespace levels {

// Where the hero is, and how it moves, when the level waits for a stroke.
struct HeroState {
  engine::Vector2 position, velocity;
};

enum class Outcome {
  Win,
  Lose,        // a hazard, or the hero left the screen
  Frozen,      // stopped at the freeze it was asked to stop at
  Unfinished,  // the time budget ran out with no outcome
  NotLoaded,
};

struct RunResult {
  Outcome outcome = Outcome::NotLoaded;
  std::vector<app::Stroke> strokes;  // those drawn, in order
  HeroState stoppedAt;               // for Frozen: the hero at that freeze
  double seconds = 0;                // real seconds since the level's first frame
  double sinceLast = 0;              // game seconds from the last stroke to the end of the run
};

// The stroke of a step, chosen from the hero's state when it is pressed; nothing stops the run.
using StrokeChooser = std::function<std::optional<app::Stroke>(int step, const HeroState& hero)>;
// When a later step's stroke is pressed (app::Stroke::after); none: every one at a freeze.
using PressTimer = std::function<float(int step)>;

struct RunLimits {
  double seconds = 20;
  // Stop with Frozen when time freezes after this many strokes (none: never).
  std::optional<int> stopAtStep;
};

// Plays one level from a fresh start of the game, as the executable's headless
// autoplay does, in a data folder of its own that is removed afterwards.
RunResult PlayLevel(int level, const StrokeChooser& chooser, const RunLimits& limits,
                    const std::filesystem::path& dataDir, const PressTimer& timer = {});

// The same with a fixed stroke set, each stroke pressed at its own moment.
RunResult PlayStrokes(int level, const std::vector<app::Stroke>& strokes, const RunLimits& limits,
                      const std::filesystem::path& dataDir);

std::string ToText(const RunResult& result);
RunResult RunResultFromText(const std::string& text);
const char* OutcomeName(Outcome outcome);

}  // namespace levels
