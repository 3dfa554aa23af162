#include "app/GameRunner.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/FrameLimit.h"
#include "app/HeadlessPlay.h"
#include "app/RunFiles.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/prefs/FolderLock.h"
#include "engine/prefs/Preferences.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "services/OutsideServices.h"

namespace app {

namespace {
constexpr const char* kMainScene = "Scene/Main";

// Without a display SDL falls back to a video driver that shows nothing, and
// a game nobody can see or close would run for ever. Asking for such a
// driver by name (SDL_VIDEODRIVER) is allowed.
bool OpenDisplay(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError() + "; --headless runs without one";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = !driver || std::strcmp(driver, "offscreen") == 0 ||
                   std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
  if (invisible && !(driver && asked && SDL_strcasecmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error =
        "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set or not reachable); "
        "--headless runs without one";
    return false;
  }
  return true;
}

// Before the scene's service managers first reach the services.
void ApplyServiceOptions(engine::Engine& engine, const AppOptions& options) {
  outside::ServiceSettings& settings = engine.Service<OutsideServices>().Settings();
  if (!options.remoteConfig.empty()) settings.remoteConfigUrl = options.remoteConfig;
  if (!options.analyticsEndpoint.empty()) settings.analyticsEndpoint = options.analyticsEndpoint;
  if (!options.pushMessage.empty()) settings.pushMessageFile = options.pushMessage;
  engine.Service<OutsideServices>().AdSettings().mode = *outside::ParseAdsMode(options.ads);
}

// The recording has all it was given, or the run says it failed.
int FinishAudio(engine::Engine& engine, int status) {
  engine::WavWriter* wav = engine.Service<engine::Audio>().Recording();
  if (wav && !wav->Close()) {
    std::cerr << "ferrowick: " << wav->Error() << "\n";
    return status != 0 ? status : 1;
  }
  return status;
}
}  // namespace

int RunGame(const AppOptions& options) {
  engine::AppSettings settings = engine::AppSettings::ForDataDir(options.dataDir);
  if (!options.assetsDir.empty()) settings.assetsDir = options.assetsDir;
  if (!std::filesystem::is_regular_file(settings.assetsDir / (std::string(kMainScene) + ".json"))) {
    std::cerr << "ferrowick: no game data in " << settings.assetsDir.string() << " ("
              << kMainScene << ".json is missing); --assets DIR names the folder\n";
    return options.assetsDir.empty() ? 1 : 2;
  }
  std::string error;
  int status = 0;
  std::optional<RunFiles> files = OpenRunFiles(options, error, status);
  if (files && !options.headless && !OpenDisplay(error)) {
    files.reset();
    status = 1;
  }
  if (!files) {
    std::cerr << "ferrowick: " << error << "\n";
    return status;
  }

  engine::EngineOptions engineOptions;
  engineOptions.headless = options.headless;
  engineOptions.settings = std::move(settings);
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
  if (files->audio) engine.Service<engine::Audio>().WriteTo(std::move(files->audio));
  ApplyServiceOptions(engine, options);
  if (!engine::LoadScene(engine, kMainScene)) {
    std::cerr << "ferrowick: the main scene could not be loaded\n";
    return 1;
  }
  if (!options.headless) {
    if (options.frames) engine.Service<FrameLimit>().Set(*options.frames);
    if (options.level) StartLevel(engine, *options.level);
    return FinishAudio(engine, engine::RunWindowLoop(engine));
  }
  // Made before the first frame, so that everything that draws joins it as in a window.
  if (!options.screenshot.empty()) engine.Service<engine::Renderer>();
  status = RunHeadlessPlay(engine, options, *files);
  if (status == 0 && !options.screenshot.empty() &&
      !engine.Service<engine::Renderer>().CaptureScreenToPng(options.screenshot))
    status = 1;
  // Progress that could not be saved fails the run (the store has logged why).
  if (!engine.Prefs().Flush() && status == 0) status = 1;
  return FinishAudio(engine, status);
}

}  // namespace app
