#pragma once

#include "app/AppOptions.h"
#include "app/RunFiles.h"
#include "engine/core/Engine.h"

namespace app {

// Opens play on a level at once, as the first run does: the in-game panel,
// then the level through the game controller.
void StartLevel(engine::Engine& engine, int level);

// Frames of a headless run without --frames: a minute on its clock, or what
// its taps and replay need.
constexpr long kDefaultHeadlessFrames = 3600;

// Runs a headless engine whose main scene is loaded: plays the replay or the
// hint strokes, records events, and ends at the first win or lose or when the
// frame budget is spent. A level that cannot be loaded ends it with status 2.
// Returns the exit status.
int RunHeadlessPlay(engine::Engine& engine, const AppOptions& options, RunFiles& files);
// The same, opening the run's files itself.
int RunHeadlessPlay(engine::Engine& engine, const AppOptions& options);

}  // namespace app
