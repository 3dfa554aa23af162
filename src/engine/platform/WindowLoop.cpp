/*
 * Drives a windowed game by draining SDL's event queue, matching the engine's screen size to the
 * drawable and then running one frame, in that order, so a frame sees current input and size. The
 * device and input pointers stay null for a headless engine, and that null device is what makes
 * turns do nothing and the run end with status 1.
 */
#include "engine/platform/WindowLoop.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Renderer.h"

namespace engine {

WindowLoop::WindowLoop(Engine& engine) : engine_(engine) {
  if (engine.Headless()) {
    engine.GetLog().Error("A window loop needs an engine that is not headless");
    return;
  }
  device_ = engine.Service<Renderer>().Device();
  input_ = &engine.Service<Input>();
}

// Only the first press of F11 toggles; its key repeats go to the input like other events. A quit
// event doesn't stop the draining, and the frame of that turn still runs.
void WindowLoop::HandleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      engine_.Quit();
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
               !event.key.repeat) {
      device_->ToggleFullscreen();
    } else {
      input_->HandleSdlEvent(event);
    }
  }
  // Not every size change comes with an event (a full-screen switch may not).
  if (device_->FollowWindow() || engine_.ScreenWidth() != device_->ScreenWidth() ||
      engine_.ScreenHeight() != device_->ScreenHeight())
    engine_.SetScreenSize(device_->ScreenWidth(), device_->ScreenHeight());
}

void WindowLoop::Turn(double seconds) {
  if (!device_) return;
  HandleEvents();
  engine_.Frame(seconds);
}

int WindowLoop::Run() {
  if (!device_) return 1;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!engine_.QuitRequested()) {
    Uint64 now = SDL_GetPerformanceCounter();
    // The engine's time cuts a stall down to its longest counted frame.
    Turn(static_cast<double>(now - last) / frequency);
    // The start of this turn, not its end, so the delay below counts towards the next frame's
    // seconds.
    last = now;

    int target = engine_.Settings().targetFrameRate;
    if (target > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      double left = 1.0 / target - spent;
      // At a target of 60 with 4 ms spent, 12.67 ms are left and the delay is cut to 12 whole
      // milliseconds.
      if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
  }
  return 0;
}

}  // namespace engine
