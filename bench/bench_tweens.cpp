#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"
#include "engine/tween/Tweens.h"

namespace {

engine::EngineOptions Headless() {
  engine::EngineOptions options;
  options.settings = engine::AppSettings::ForDataDir(std::filesystem::temp_directory_path() /
                                                     "ferrowick-bench-tween");
  options.echoLog = false;
  return options;
}

// One frame of tween updates with n endless moves playing (a busy screen has a few dozen).
void TweenFrame(benchmark::State& state) {
  engine::Engine engine(Headless());
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* object = engine.CreateGameObject("mover");
    engine::tween::Move(object->GetTransform(), {1, 2, 0}, 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine::Tweens& tweens = engine.Service<engine::Tweens>();
  for (auto _ : state) {
    engine.GetTime().BeginFrame(1.0 / 60);
    tweens.BeginFrame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenFrame)->Arg(100)->Arg(1000);

// The hint hand's pass: a 25-point path and a callback in a sequence, made and played out.
void HintSequence(benchmark::State& state) {
  engine::Engine engine(Headless());
  engine::GameObject* hand = engine.CreateGameObject("hand");
  std::vector<engine::Vector3> points;
  for (int i = 0; i < 25; ++i) points.push_back({i * 0.2f, (i % 5) * 0.1f, 0});
  int released = 0;
  for (auto _ : state) {
    engine::tween::NewSequence()
        .Append(engine::tween::Path(hand->GetTransform(), points, 1).SetEase(engine::Ease::Linear))
        .AppendCallback([&] { ++released; });
    engine.RunFrames(61);
  }
  benchmark::DoNotOptimize(released);
}
BENCHMARK(HintSequence);

}  // namespace
