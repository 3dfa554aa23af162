// Main-thread CPU of a frame of play on level 5, with the banner and a
// full-screen test ad up and without them, in the same run: the frame's update
// and the canvas's triangles, as bench_frames splits it (nothing drawn).
// The ads should add under 0.2 ms ("extra_ms").
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <memory>

#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/SectionSettings.h"
#include "services/TestAdOverlay.h"

namespace {

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Play {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-ads";
  std::unique_ptr<engine::Engine> engine;
  TestAdOverlay* overlay = nullptr;
  engine::DrawList list;

  Play() {
    std::filesystem::remove_all(dataDir);
    engine::EngineOptions options;
    options.settings = engine::AppSettings::ForDataDir(dataDir);
    options.echoLog = false;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    engine = std::make_unique<engine::Engine>(options);
    SectionSettings::SetFirstOpen(false);
    if (!engine::LoadScene(*engine, "Scene/Main")) return;
    app::StartLevel(*engine, 5);
    engine->RunFrames(60);
    overlay = TestAdOverlay::Find(*engine);
  }
  ~Play() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  void SetAdsUp(bool up) {
    // The services' own banner goes; a known one stands for it.
    for (int id = 0; id < 100; ++id) overlay->RemoveBanner(id);
    if (!up) return;
    overlay->SetBanner(1, "Test banner #1", true);
    overlay->Show({"Rewarded", 1e6f, 0, true, false}, {});
  }
  double Frame() {
    double start = ThreadMs();
    engine->Frame();
    list.Clear();
    engine->Service<engine::UiSystem>().DrawOverlay(list);
    benchmark::DoNotOptimize(list.TriangleCount());
    return ThreadMs() - start;
  }
};

void BM_PlayFrameWithAndWithoutAds(benchmark::State& state) {
  Play play;
  if (!play.overlay) {
    state.SkipWithError("no test-ad overlay");
    return;
  }
  constexpr int kFrames = 120;
  double without = 0, with = 0;
  size_t trianglesWithout = 0, trianglesWith = 0;
  long rounds = 0;
  for (auto _ : state) {
    play.SetAdsUp(false);
    for (int i = 0; i < kFrames; ++i) without += play.Frame();
    trianglesWithout = play.list.TriangleCount();
    play.SetAdsUp(true);
    for (int i = 0; i < kFrames; ++i) with += play.Frame();
    trianglesWith = play.list.TriangleCount();
    play.overlay->OnClickClose();
    ++rounds;
  }
  double frames = static_cast<double>(rounds * kFrames);
  state.counters["without_ms"] = without / frames;
  state.counters["with_ms"] = with / frames;
  state.counters["extra_ms"] = (with - without) / frames;
  state.counters["triangles_without"] = static_cast<double>(trianglesWithout);
  state.counters["triangles_with"] = static_cast<double>(trianglesWith);
}
BENCHMARK(BM_PlayFrameWithAndWithoutAds)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
