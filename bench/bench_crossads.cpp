// What cross-promotion costs the main thread: a frame while a 360x640 preview
// clip plays into its texture on screen (decoding on its own thread, the copy
// and the upload on the main thread), against the same screen with a still
// picture; and a frame of the main scene while three video downloads wait on
// a server. Frames are paced at 60 a second of real time, as on a device, and
// timed in the main thread's CPU time.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "QuietEngine.h"
#include "SilentServer.h"
#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/SectionSettings.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::microseconds(16667);

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::filesystem::path FreshDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  return dir;
}

// Runs one paced frame per iteration; the iteration's time is the main thread's
// CPU time for it. Answers the process CPU seconds and wall seconds spent.
template <class Step>
std::pair<double, double> PacedFrames(benchmark::State& state, Step step) {
  double cpuStart = ProcessCpuSeconds();
  auto wallStart = Clock::now();
  auto next = Clock::now();
  for (auto _ : state) {
    double before = ThreadCpuSeconds();
    step();
    state.SetIterationTime(ThreadCpuSeconds() - before);
    next += kFrame;
    std::this_thread::sleep_until(next);
  }
  return {ProcessCpuSeconds() - cpuStart,
          std::chrono::duration<double>(Clock::now() - wallStart).count()};
}

// A screen showing a 360x640 texture; with a video, the clip plays into it in a loop.
struct VideoScreen {
  std::filesystem::path dataDir = FreshDir("ferrowick-bench-crossads");
  std::unique_ptr<engine::Engine> engine;
  engine::VideoPlayer* player = nullptr;

  explicit VideoScreen(bool video) {
    engine::EngineOptions options;
    options.settings = engine::AppSettings::ForDataDir(dataDir);
    options.echoLog = false;
    engine = std::make_unique<engine::Engine>(options);
    auto texture = std::make_shared<engine::RenderTexture>(360, 640);
    if (!video) texture->ReplacePixels(engine::Image(360, 640, {40, 120, 200, 255}));
    engine::GameObject* root = engine->CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    engine::GameObject* frame = engine->CreateGameObject("ViewFrame", root);
    frame->AddComponent<engine::RectTransform>();
    auto* image = frame->AddComponent<engine::RawImage>();
    image->texture = texture;
    image->SetNativeSize();
    if (video) {
      player = engine->CreateGameObject("Player")->AddComponent<engine::VideoPlayer>();
      player->isLooping = true;
      player->targetTexture = texture;
      // The build's assets are the source tree's, beside its sample clips.
      std::error_code ec;
      auto source = std::filesystem::canonical(engine->Settings().assetsDir, ec).parent_path();
      player->SetUrl((source / "tests/data/crossads/level_2.mp4").string());
      player->Play();
    }
    for (int i = 0; i < 10; ++i) Frame();
    Render().Device()->Finish();
  }
  ~VideoScreen() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  engine::Renderer& Render() { return engine->Service<engine::Renderer>(); }
  void Frame() {
    engine->Frame();
    Render().DrawScreen();
  }
};

// Arg 0: a still picture; arg 1: the clip playing. The difference is the video's cost.
void BM_VideoFrameMainThread(benchmark::State& state) {
  VideoScreen screen(state.range(0) == 1);
  long shownBefore = screen.player ? screen.player->FrameCount() : 0;
  PacedFrames(state, [&] { screen.Frame(); });
  screen.Render().Device()->Finish();
  if (screen.player) {
    state.counters["picturesShown"] =
        static_cast<double>(screen.player->FrameCount() - shownBefore);
    state.counters["loops"] = screen.player->LoopCount();
  }
}
BENCHMARK(BM_VideoFrameMainThread)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Without drawing: the whole process's CPU time is the main thread's and the
// decoder's, so decoderCores is the share of one core the decoding takes.
void BM_VideoDecoding(benchmark::State& state) {
  VideoScreen screen(true);
  double mainCpu = 0;
  auto [processCpu, wall] = PacedFrames(state, [&] {
    double before = ThreadCpuSeconds();
    screen.engine->Frame();
    mainCpu += ThreadCpuSeconds() - before;
  });
  state.counters["decoderCores"] = (processCpu - mainCpu) / wall;
  state.counters["loops"] = screen.player->LoopCount();
}
BENCHMARK(BM_VideoDecoding)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Arg 0: no download; arg 3: three video downloads in flight all along.
void BM_MenuFrameWithDownloads(benchmark::State& state) {
  SilentServer server;
  auto dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-downloads";
  {
    std::unique_ptr<engine::Engine> quiet = QuietEngine(dataDir);
    engine::Engine& engine = *quiet;
    SectionSettings::SetFirstOpen(false);
    if (!engine::LoadScene(engine, "Scene/Main")) {
      state.SkipWithError("the main scene could not be loaded");
      return;
    }
    engine.RunFrames(30);
    engine::WebRequestLimits limits;
    limits.timeout = 600s;
    std::vector<std::shared_ptr<engine::WebRequest>> downloads;
    for (int i = 0; i < state.range(0); ++i)
      downloads.push_back(engine.Service<engine::WebRequests>().Get(
          server.Url("/cache" + std::to_string(i) + ".mp4"), limits));
    PacedFrames(state, [&] { engine.Frame(); });
    state.counters["inFlight"] =
        static_cast<double>(engine.Service<engine::WebRequests>().InFlight());
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_MenuFrameWithDownloads)
    ->Arg(0)
    ->Arg(3)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
