#pragma once

namespace engine {

class Engine;

// Runs the game in a window until it is closed or the game quits: real
// clock, frames capped at the app's target frame rate, F11 toggles full
// screen. The engine must not be headless. Returns the exit status.
int RunWindowLoop(Engine& engine);

}  // namespace engine
