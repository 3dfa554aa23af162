#include "app/GameRunner.h"

#include <iostream>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/resources/SceneLoader.h"

namespace app {

namespace {
constexpr const char* kMainScene = "Scene/Main";
}  // namespace

int RunGame(const AppOptions& options) {
  engine::EngineOptions engineOptions;
  engineOptions.headless = options.headless;
  engineOptions.settings = engine::AppSettings::ForDataDir(options.dataDir);
  if (!options.headless) {
    std::cerr << "ferrowick: only --headless runs are available in this build\n";
    return 2;
  }
  engine::Engine engine(engineOptions);
  if (!options.audioOut.empty() && !engine.Service<engine::Audio>().WriteTo(options.audioOut))
    return 1;
  if (!engine::LoadScene(engine, kMainScene)) {
    std::cerr << "ferrowick: the main scene could not be loaded\n";
    return 1;
  }
  for (long frame = 0; !engine.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    engine.Frame();
  }
  return 0;
}

}  // namespace app
