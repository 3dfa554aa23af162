/*
 * Times an animated avatar's frame and the reading of its skeleton data. The frame benchmark keeps
 * one component and one draw list through all passes, while the loading benchmark calls the loader
 * directly on a path resolved beforehand, so a copy held by the resources does not stand in for
 * the reading.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

using namespace engine;

// One avatar's frame: advance, pose, and collect its drawables.
void BM_AvatarFrame(benchmark::State& state) {
  EngineOptions options;
  options.echoLog = false;
  Engine engine(options);
  auto* anim = engine.CreateGameObject("Avatar")->AddComponent<SkeletonAnimation>();
  anim->initialSkinName = "skin-3";
  anim->startingAnimation = "be-idle";
  anim->loop = true;
  anim->SetSkeletonData(engine.GetResources().Load<SkeletonData>("Skeletons/Avatar"));
  anim->GetSkeleton().SetAttachment("hat", "hat-2");
  SkeletonDrawList list;
  for (auto _ : state) {
    anim->Update(1.0f / 60);
    // Without this the drawables of every pass would pile up in the list, and the counters below
    // would not describe one frame.
    list.Clear();
    anim->CollectDrawables(list);
    benchmark::DoNotOptimize(list.positions.data());
  }
  state.counters["vertices"] = static_cast<double>(list.positions.size());
  state.counters["drawables"] = static_cast<double>(list.drawables.size());
}
BENCHMARK(BM_AvatarFrame);

void BM_LoadAvatarData(benchmark::State& state) {
  EngineOptions options;
  options.echoLog = false;
  Engine engine(options);
  auto path = engine.GetResources().PathOf("Skeletons/Avatar", SkeletonData::kExtension);
  for (auto _ : state) {
    auto data = SkeletonData::LoadFromFile(path, "Skeletons/Avatar", engine.GetResources());
    benchmark::DoNotOptimize(data.get());
  }
}
BENCHMARK(BM_LoadAvatarData)->Unit(benchmark::kMillisecond);

}  // namespace
