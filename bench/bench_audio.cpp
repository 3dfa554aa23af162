/*
 * Times two costs of sound: whole engine frames while clips are mixed into a WAV file, and the
 * making of a clip's samples. The frame benchmark asks for its samples before the loop, to keep
 * that work out of the frame times, while the clip benchmark asks for them inside the loop.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AppSettings.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace {

engine::EngineOptions Quiet() {
  engine::EngineOptions options;
  options.echoLog = false;
  options.settings = engine::AppSettings::ForDataDir(std::filesystem::temp_directory_path() /
                                                     "ferrowick-bench-audio");
  return options;
}

// Mixing one frame (1/60 s) with a music loop and N one-shot effects, into a WAV.
void BM_MixFrame(benchmark::State& state) {
  engine::Engine engine(Quiet());
  auto music = engine.GetResources().Load<engine::AudioClip>("Sounds/Music/GamePlay1");
  auto effect = engine.GetResources().Load<engine::AudioClip>("Sounds/Game/BingBong1");
  music->Samples();
  effect->Samples();
  engine.Service<engine::Audio>().WriteTo(std::filesystem::temp_directory_path() /
                                          "ferrowick-bench-audio.wav");
  auto* speaker = engine.CreateGameObject("music")->AddComponent<engine::AudioSource>();
  speaker->clip = music;
  // Looping keeps the music in the mix however many frames the benchmark runs.
  speaker->loop = true;
  speaker->Play();
  auto* effects = engine.CreateGameObject("effects")->AddComponent<engine::AudioSource>();
  for (auto _ : state) {
    // With Arg(0) no effect starts and the music plays alone. With Arg(8) eight start together,
    // and the next eight wait until the source reports that it is idle, so batches don't pile up
    // frame after frame.
    if (!effects->IsPlaying())
      for (int i = 0; i < state.range(0); ++i) effects->PlayOneShot(effect, 0.5f);
    engine.Frame();
  }
}
BENCHMARK(BM_MixFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

// Turning a description into samples the first time it plays.
void BM_SynthesiseClip(benchmark::State& state, const char* name) {
  engine::Log log;
  log.SetEcho(false);
  for (auto _ : state) {
    // Each pass has its own Resources, so the clip can't come from the previous pass's instance;
    // building it is timed too.
    engine::Resources resources(engine::AppSettings::DefaultAssetsDir(), log);
    benchmark::DoNotOptimize(resources.Load<engine::AudioClip>(name)->Samples().data());
  }
}
BENCHMARK_CAPTURE(BM_SynthesiseClip, click, "Sounds/UI/Click")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, music_loop, "Sounds/Music/MainMenu1")
    ->Unit(benchmark::kMillisecond);

}  // namespace
