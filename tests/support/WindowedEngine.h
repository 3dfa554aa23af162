#pragma once

#include <SDL2/SDL_video.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/WindowLoop.h"
#include "support/TestEngine.h"

namespace test {

// The game's engine at 540x960 in a real window loop on the named SDL video
// driver, with no audio device, in a fresh data folder.
struct WindowedEngine {
  explicit WindowedEngine(const char* videoDriver);
  ~WindowedEngine();

  TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::WindowLoop> loop;
  SDL_Window* window = nullptr;  // nothing when no window could be made
};

}  // namespace test
