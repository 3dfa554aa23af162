#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/AppOptions.h"
#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"

namespace {

// A headless play of a starter level by its own hint strokes, from the start
// of play to the win; nothing is drawn. Engine start-up and shutdown are left
// out: they are dominated by the music the sound manager synthesises on load.
void BM_AutoplayStarterLevel(benchmark::State& state) {
  app::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.level = static_cast<int>(state.range(0));
  options.frames = 1200;
  std::filesystem::path data = std::filesystem::temp_directory_path() / "ferrowick-bench-play";
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineOptions engineOptions;
    engineOptions.echoLog = false;
    engineOptions.settings = engine::AppSettings::ForDataDir(data);
    auto engine = std::make_unique<engine::Engine>(engineOptions);
    bool loaded = engine::LoadScene(*engine, "Scene/Main");
    state.ResumeTiming();
    if (!loaded || app::RunHeadlessPlay(*engine, options) != 0) {
      state.SkipWithError("the level did not play");
      break;
    }
    const Level* level =
        GameController::instance ? GameController::instance->currentLevel.get() : nullptr;
    if (!level || !level->isWin) {
      state.SkipWithError("autoplay did not win");
      break;
    }
    frames = engine->GetTime().FrameCount();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_AutoplayStarterLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
