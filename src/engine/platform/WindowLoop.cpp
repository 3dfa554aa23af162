#include "engine/platform/WindowLoop.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Renderer.h"

namespace engine {

int RunWindowLoop(Engine& engine) {
  if (engine.Headless()) {
    engine.GetLog().Error("A window loop needs an engine that is not headless");
    return 1;
  }
  Renderer& renderer = engine.Service<Renderer>();
  GraphicsDevice* device = renderer.Device();
  if (!device) return 1;
  Input& input = engine.Service<Input>();

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!engine.QuitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        engine.Quit();
      } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
                 !event.key.repeat) {
        device->ToggleFullscreen();
      } else {
        input.HandleSdlEvent(event);
      }
    }
    // Not every size change comes with an event (a full-screen switch may not).
    if (device->FollowWindow() || engine.ScreenWidth() != device->ScreenWidth() ||
        engine.ScreenHeight() != device->ScreenHeight())
      engine.SetScreenSize(device->ScreenWidth(), device->ScreenHeight());
    Uint64 now = SDL_GetPerformanceCounter();
    // The engine's time cuts a stall down to its longest counted frame.
    engine.Frame(static_cast<double>(now - last) / frequency);
    last = now;

    int target = engine.Settings().targetFrameRate;
    if (target > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      double left = 1.0 / target - spent;
      if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
  }
  return 0;
}

}  // namespace engine
