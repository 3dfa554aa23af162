// One frame of a scene with 10,000 components that each do a trivial step.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;

 protected:
  void OnUpdate() override { ++ticks; }
};

void BM_FrameOver10000Components(benchmark::State& state) {
  auto dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-engine";
  std::filesystem::remove_all(dataDir);
  {
    engine::EngineOptions options;
    options.settings = engine::AppSettings::ForDataDir(dataDir);
    options.echoLog = false;
    engine::Engine engine(options);
    // A hundred objects of a hundred components, like a busy level.
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* object = engine.CreateGameObject("Holder");
      for (int j = 0; j < 100; ++j) object->AddComponent<Ticker>();
    }
    engine.Frame();  // first-frame steps out of the way
    for (auto _ : state) engine.Frame();
    state.counters["components"] = 10000;
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_FrameOver10000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
