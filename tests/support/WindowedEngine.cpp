/*
 * Builds an engine on the chosen SDL drivers, then a window loop over it.
 */
#include "support/WindowedEngine.h"

#include <cstdlib>

#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Renderer.h"

namespace test {

WindowedEngine::WindowedEngine(const char* videoDriver) {
  // Set before the engine exists so that SDL finds them when it starts; the 1 overrides values
  // already in the environment.
  setenv("SDL_VIDEODRIVER", videoDriver, 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::EngineOptions options;
  options.headless = false;
  options.screenWidth = 540;
  options.screenHeight = 960;
  options.settings = engine::AppSettings::ForDataDir(data.Path());
  options.echoLog = false;
  engine = std::make_unique<engine::Engine>(options);
  loop = std::make_unique<engine::WindowLoop>(*engine);
  if (loop->Ready()) window = engine->Service<engine::Renderer>().Device()->Window();
}

WindowedEngine::~WindowedEngine() {
  // The loop was built on *engine, so it goes first.
  loop.reset();
  engine.reset();
}

}  // namespace test
