// The cost of a main-menu frame at 1080x1920: the real main scene, started by
// a returning player, with the logo animating and the settings group open.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/SectionSettings.h"
#include "ui/UIController.h"

namespace {

struct Menu {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-menu";
  std::unique_ptr<engine::Engine> engine;

  Menu() {
    engine = QuietEngine(dataDir);
    SectionSettings::SetFirstOpen(false);
    Render();
    if (!engine::LoadScene(*engine, "Scene/Main")) return;
    engine->RunFrames(2);
    UIController::instance->OnSettingButtonClick();
    engine->RunSeconds(1);
    Render().DrawScreen();  // uploads textures, fills the glyph cache
    Render().Device()->Finish();
  }
  ~Menu() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  engine::Renderer& Render() { return engine->Service<engine::Renderer>(); }
  void Report(benchmark::State& state) {
    state.counters["drawCalls"] = Render().Stats().drawCalls;
    state.counters["triangles"] = Render().Stats().triangles;
  }
};

// One frame of the game's code and the triangles of the camera and the canvas,
// with no call into SDL.
void BM_MenuFramePrepare(benchmark::State& state) {
  Menu menu;
  engine::Camera* camera = engine::Camera::Main(*menu.engine);
  auto& ui = menu.engine->Service<engine::UiSystem>();
  engine::DrawList world, screen;
  for (auto _ : state) {
    menu.engine->Frame();
    menu.Render().Collect(*camera, world);
    screen.Clear();
    ui.DrawOverlay(screen);
    benchmark::DoNotOptimize(world.Vertices().data());
    benchmark::DoNotOptimize(screen.Vertices().data());
  }
  state.counters["batches"] = static_cast<double>(world.Batches().size() + screen.Batches().size());
  state.counters["triangles"] = static_cast<double>(world.TriangleCount() + screen.TriangleCount());
}
BENCHMARK(BM_MenuFramePrepare)->Unit(benchmark::kMicrosecond);

// One frame of the game's code, then its commands queued in SDL's GPU
// renderer; the GPU work runs later, outside the timing
// (BM_MenuOffscreenFrameFinished waits for it).
void BM_MenuFramePrepareAndQueue(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) {
    menu.engine->Frame();
    menu.Render().DrawScreen();
  }
  menu.Render().Device()->Finish();
  menu.Report(state);
}
BENCHMARK(BM_MenuFramePrepareAndQueue)->Unit(benchmark::kMicrosecond);

// The whole offscreen frame until the GPU has finished its pixels, on
// whatever renderer the machine has (Mesa's software OpenGL here).
void BM_MenuOffscreenFrameFinished(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) {
    menu.engine->Frame();
    menu.Render().DrawScreen();
    menu.Render().Device()->Finish();
  }
  menu.Report(state);
  state.SetLabel(menu.Render().Device()->DriverName());
}
BENCHMARK(BM_MenuOffscreenFrameFinished)->Unit(benchmark::kMillisecond);

}  // namespace
