#pragma once

#include "app/AppOptions.h"

namespace app {

// Starts the engine on the main scene and runs it until the player quits or
// the frame budget is spent; returns the exit status.
int RunGame(const AppOptions& options);

}  // namespace app
