#pragma once

#include "app/AppOptions.h"
#include "engine/core/Engine.h"

namespace app {

// Opens play on a level at once, as the first run does: the in-game panel,
// then the level through the game controller.
void StartLevel(engine::Engine& engine, int level);

// Runs a headless engine whose main scene is loaded: plays the replay or the
// hint strokes, records events, and ends at the first win or lose or when the
// frame budget is spent. Returns the exit status.
int RunHeadlessPlay(engine::Engine& engine, const AppOptions& options);

}  // namespace app
