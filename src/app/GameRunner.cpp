#include "app/GameRunner.h"

#include <iostream>

#include "engine/core/Engine.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"

namespace app {

namespace {
constexpr const char* kMainScene = "Scene/Main";
}  // namespace

int RunGame(const AppOptions& options) {
  engine::EngineOptions engineOptions;
  engineOptions.headless = options.headless;
  engineOptions.settings = engine::AppSettings::ForDataDir(options.dataDir);
  engineOptions.screenWidth = options.width;
  engineOptions.screenHeight = options.height;
  engine::Engine engine(engineOptions);
  if (!engine::LoadScene(engine, kMainScene)) {
    std::cerr << "ferrowick: the main scene could not be loaded\n";
    return 1;
  }
  if (!options.headless) return engine::RunWindowLoop(engine);
  for (long frame = 0; !engine.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    engine.Frame();
  }
  if (!options.screenshot.empty() &&
      !engine.Service<engine::Renderer>().CaptureScreenToPng(options.screenshot))
    return 1;
  return 0;
}

}  // namespace app
