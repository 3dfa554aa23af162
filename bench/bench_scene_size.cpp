// Whether a frame costs more as the scene grows with objects that neither draw
// nor change: the headless main menu and level 15, with 10, 100 and 1,000 idle
// objects added. A frame is the game's update, the camera's draw list and the
// canvas's, as in BM_MenuFramePrepare; the counts should cost within 10 % of
// each other.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QuietEngine.h"
#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/SectionSettings.h"

namespace {

// Stands for what a scene holds and does nothing with each frame.
class Idle : public engine::Component {};

struct Scene {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-scene";
  std::unique_ptr<engine::Engine> engine;
  engine::DrawList world, screen;

  Scene(int level, int idleObjects) {
    engine = QuietEngine(dataDir);
    SectionSettings::SetFirstOpen(false);
    engine->Service<engine::Renderer>();
    if (!engine::LoadScene(*engine, "Scene/Main")) return;
    engine->RunFrames(90);
    if (level > 0) {
      app::StartLevel(*engine, level);
      engine->RunFrames(60);
    }
    // A few deep branches, as templates nest their parts.
    engine::GameObject* holder = engine->CreateGameObject("Idle");
    for (int i = 0; i < idleObjects; ++i) {
      engine::GameObject* parent = i % 10 == 0 ? holder : holder->Children().back().get();
      while (i % 10 != 0 && !parent->Children().empty()) parent = parent->Children().back().get();
      engine->CreateGameObject("Idle" + std::to_string(i), parent)->AddComponent<Idle>();
    }
    engine->RunFrames(2);
  }
  ~Scene() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  void Frame() {
    engine->Frame();
    if (engine::Camera* camera = engine::Camera::Main(*engine))
      engine->Service<engine::Renderer>().Collect(*camera, world);
    screen.Clear();
    engine->Service<engine::UiSystem>().DrawOverlay(screen);
    benchmark::DoNotOptimize(world.Vertices().data());
    benchmark::DoNotOptimize(screen.Vertices().data());
  }
};

void BM_MenuFrameWithIdleObjects(benchmark::State& state) {
  Scene scene(0, static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_MenuFrameWithIdleObjects)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Level15FrameWithIdleObjects(benchmark::State& state) {
  Scene scene(15, static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_Level15FrameWithIdleObjects)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
