#pragma once

namespace engine {

class Engine;
class GraphicsDevice;
class Input;

// The game in a window: each turn hands SDL's queued events to the game (F11
// toggles full screen, closing the window quits) and runs one frame. Tests
// push SDL events and take turns themselves. The engine must not be headless.
class WindowLoop {
 public:
  explicit WindowLoop(Engine& engine);

  // False, after a log line, when there is no window to run in.
  bool Ready() const { return device_ != nullptr; }
  // One turn whose frame lasts `seconds` of real time.
  void Turn(double seconds);
  // Turns on the real clock, frames capped at the app's target frame rate,
  // until the game quits. Returns the exit status.
  int Run();

 private:
  void HandleEvents();

  Engine& engine_;
  GraphicsDevice* device_ = nullptr;
  Input* input_ = nullptr;
};

inline int RunWindowLoop(Engine& engine) {
  return WindowLoop(engine).Run();
}

}  // namespace engine
