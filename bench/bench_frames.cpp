// Main-thread CPU of real game frames at 1080x1920, drawn offscreen. Each
// frame is split into the game's own work (update, level loading, the
// triangles of the frame) and the hand-over to SDL's GPU renderer until the
// GPU is done (texture uploads and the driver; here Mesa's software OpenGL,
// whose own threads are not counted).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "QuietEngine.h"
#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"

namespace {

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameCost {
  double game = 0, submit = 0;
  double Total() const { return game + submit; }
};

struct Game {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-frames";
  std::unique_ptr<engine::Engine> engine;

  Game() {
    engine = QuietEngine(dataDir);
    SectionSettings::SetFirstOpen(false);
    Render();
    if (!engine::LoadScene(*engine, "Scene/Main")) return;
    for (int i = 0; i < 90; ++i) Drawn();  // the menu shows for 1.5 s before Play
  }
  ~Game() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  engine::Renderer& Render() { return engine->Service<engine::Renderer>(); }

  // One frame; before runs inside it, as a button's action would.
  FrameCost Drawn(const std::function<void()>& before = {}) {
    FrameCost cost;
    double start = ThreadMs();
    if (before) before();
    engine->Frame();
    double mid = ThreadMs();
    Render().DrawScreen();
    Render().Device()->Finish();
    cost.game = mid - start;
    cost.submit = ThreadMs() - mid;
    return cost;
  }
};

void Worst(FrameCost& worst, const FrameCost& cost) {
  worst.game = std::max(worst.game, cost.game);
  worst.submit = std::max(worst.submit, cost.submit);
}

// Opening level 15 from the menu, then winning it: the worst frame of the
// level start (two seconds) and of the win popup opening (three seconds).
void BM_Level15AndWinPopupWorstFrame(benchmark::State& state) {
  FrameCost start, popup;
  for (auto _ : state) {
    state.PauseTiming();
    Game game;
    GameController* controller = GameController::instance.get();
    if (!controller) {
      state.SkipWithError("no game controller");
      break;
    }
    state.ResumeTiming();
    Worst(start, game.Drawn([&] { app::StartLevel(*game.engine, 15); }));
    for (int i = 0; i < 120; ++i) Worst(start, game.Drawn());
    Worst(popup, game.Drawn([&] { controller->DoWin(); }));
    for (int i = 0; i < 180; ++i) Worst(popup, game.Drawn());
  }
  state.counters["startGameMs"] = start.game;
  state.counters["startSubmitMs"] = start.submit;
  state.counters["popupGameMs"] = popup.game;
  state.counters["popupSubmitMs"] = popup.submit;
}
BENCHMARK(BM_Level15AndWinPopupWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// 600 drawn frames of level 15 after its start, median and 99th percentile.
void BM_Level15Frames(benchmark::State& state) {
  std::vector<double> game, total;
  for (auto _ : state) {
    state.PauseTiming();
    Game g;
    g.Drawn([&] { app::StartLevel(*g.engine, 15); });
    for (int i = 0; i < 60; ++i) g.Drawn();
    state.ResumeTiming();
    for (int i = 0; i < 600; ++i) {
      FrameCost cost = g.Drawn();
      game.push_back(cost.game);
      total.push_back(cost.Total());
    }
  }
  auto at = [](std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
  };
  state.counters["gameMedianMs"] = at(game, 0.5);
  state.counters["gameP99Ms"] = at(game, 0.99);
  state.counters["totalMedianMs"] = at(total, 0.5);
  state.counters["totalP99Ms"] = at(total, 0.99);
}
BENCHMARK(BM_Level15Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
