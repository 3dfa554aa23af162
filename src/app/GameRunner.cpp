#include "app/GameRunner.h"

#include <iostream>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"

namespace app {

namespace {
constexpr const char* kMainScene = "Scene/Main";

// Presses the taps that start at this frame and releases those that started at the one before.
void InjectClicks(engine::Engine& engine, const std::vector<Click>& clicks, long frame) {
  engine::Input& input = engine.Service<engine::Input>();
  for (const Click& click : clicks) {
    engine::Vector2 screen{static_cast<float>(click.x),
                           static_cast<float>(engine.ScreenHeight() - click.y)};
    if (click.frame == frame) input.InjectPointer(engine::InputEvent::Kind::PointerDown, screen);
    if (click.frame + 1 == frame) input.InjectPointer(engine::InputEvent::Kind::PointerUp, screen);
  }
}
}  // namespace

int RunGame(const AppOptions& options) {
  engine::EngineOptions engineOptions;
  engineOptions.headless = options.headless;
  engineOptions.settings = engine::AppSettings::ForDataDir(options.dataDir);
  engineOptions.screenWidth = options.width;
  engineOptions.screenHeight = options.height;
  engine::Engine engine(engineOptions);
  if (!options.audioOut.empty() && !engine.Service<engine::Audio>().WriteTo(options.audioOut))
    return 1;
  if (!engine::LoadScene(engine, kMainScene)) {
    std::cerr << "ferrowick: the main scene could not be loaded\n";
    return 1;
  }
  if (!options.headless) return engine::RunWindowLoop(engine);
  // Made before the first frame, so that everything that draws joins it as in a window.
  if (!options.screenshot.empty()) engine.Service<engine::Renderer>();
  for (long frame = 0; !engine.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    InjectClicks(engine, options.clicks, frame);
    engine.Frame();
  }
  if (!options.screenshot.empty() &&
      !engine.Service<engine::Renderer>().CaptureScreenToPng(options.screenshot))
    return 1;
  return 0;
}

}  // namespace app
