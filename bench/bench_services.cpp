// What the outside services cost the main thread: logging one analytics event,
// and a frame of the real main scene while a configuration fetch and an
// analytics upload wait on a server that never answers.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "QuietEngine.h"
#include "SilentServer.h"
#include "engine/core/Engine.h"
#include "engine/resources/SceneLoader.h"
#include "game/SectionSettings.h"
#include "outside/desktop/DesktopAnalytics.h"
#include "services/Bridge.h"
#include "services/OutsideServices.h"

namespace {

using namespace std::chrono_literals;

std::filesystem::path FreshDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  return dir;
}

void BM_AnalyticsLogEvent(benchmark::State& state) {
  outside::ServiceSettings settings;
  settings.dataDir = FreshDir("ferrowick-bench-analytics");
  {
    outside::DesktopAnalytics analytics(settings, [](outside::Severity, const std::string&) {});
    int sinceSettled = 0;
    for (auto _ : state) {
      analytics.LogEvent("LevelLoaded_07", {});
      if (++sinceSettled == 10000) {
        // Keeps the writer's backlog, and so memory, bounded; not timed.
        state.PauseTiming();
        while (analytics.Busy()) std::this_thread::sleep_for(1ms);
        sinceSettled = 0;
        state.ResumeTiming();
      }
    }
  }  // its writer thread has ended and written its last file
  std::filesystem::remove_all(settings.dataDir);
}
BENCHMARK(BM_AnalyticsLogEvent);

// Arg 0: no request in flight; arg 1: a fetch and an upload wait all along.
void BM_MenuFrameWithRequests(benchmark::State& state) {
  SilentServer server;
  auto dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-services";
  {
    std::unique_ptr<engine::Engine> quiet = QuietEngine(dataDir);
    engine::Engine& engine = *quiet;
    SectionSettings::SetFirstOpen(false);
    auto& outside = engine.Service<OutsideServices>();
    if (state.range(0)) {
      outside.Settings().remoteConfigUrl = server.Url("/config");
      outside.Settings().analyticsEndpoint = server.Url("/events");
      outside.Settings().requestTimeout = 600s;
    }
    if (!engine::LoadScene(engine, "Scene/Main")) {
      state.SkipWithError("the main scene could not be loaded");
      return;
    }
    // Until analytics has started, the fetch is asked for and an event is out.
    Bridge::Instance()->SendEventToAnalytics("bench");
    auto until = std::chrono::steady_clock::now() + 5s;
    engine.RunFrames(30);
    while (state.range(0) && std::chrono::steady_clock::now() < until &&
           !(outside.Get().remoteConfig->Busy() && outside.Get().analytics->Busy())) {
      engine.Frame();
      std::this_thread::sleep_for(1ms);
    }
    if (state.range(0) && !outside.Get().remoteConfig->Busy()) {
      state.SkipWithError("the requests did not start");
      return;
    }
    for (auto _ : state) engine.Frame();
    state.counters["inFlight"] = outside.Get().remoteConfig->Busy() ? 1 : 0;
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_MenuFrameWithRequests)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
