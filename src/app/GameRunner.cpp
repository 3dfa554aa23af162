#include "app/GameRunner.h"

#include <iostream>

#include "app/HeadlessPlay.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/prefs/FolderLock.h"
#include "engine/prefs/Preferences.h"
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
  if (auto problem = engineOptions.settings.FolderProblem()) {
    std::cerr << "ferrowick: " << *problem << "\n";
    return 1;
  }
  std::string inUse;
  auto folderLock = engine::FolderLock::Take(engineOptions.settings.dataDir, inUse);
  if (!folderLock) {
    std::cerr << "ferrowick: " << inUse << "\n";
    return 1;
  }
  engineOptions.screenWidth = options.width;
  engineOptions.screenHeight = options.height;
  engine::Engine engine(engineOptions);
  if (!options.audioOut.empty() && !engine.Service<engine::Audio>().WriteTo(options.audioOut))
    return 1;
  if (!engine::LoadScene(engine, kMainScene)) {
    std::cerr << "ferrowick: the main scene could not be loaded\n";
    return 1;
  }
  if (!options.headless) {
    if (options.level) StartLevel(engine, *options.level);
    return engine::RunWindowLoop(engine);
  }
  // Made before the first frame, so that everything that draws joins it as in a window.
  if (!options.screenshot.empty()) engine.Service<engine::Renderer>();
  if (int status = RunHeadlessPlay(engine, options); status != 0) return status;
  if (!options.screenshot.empty() &&
      !engine.Service<engine::Renderer>().CaptureScreenToPng(options.screenshot))
    return 1;
  // Progress that could not be saved fails the run (the store has logged why).
  return engine.Prefs().Flush() ? 0 : 1;
}

}  // namespace app
