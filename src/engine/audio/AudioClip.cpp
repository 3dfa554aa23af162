/*
 * Builds clips whose length is known at once but whose samples may come later, from the cache, a
 * worker thread or the first call to Samples. LoadFromFile picks the way by length, cache and
 * engine mode. At most one source is pending at a time: a cache hit drops make_, and MakeAhead
 * moves it into the future making_.
 */
#include "engine/audio/AudioClip.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/audio/synth/Score.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPriority.h"
#include "engine/resources/JsonFile.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// Two seconds, 88200 frames; a shorter clip uses neither the cache nor a worker and is rendered on
// first use.
constexpr int64_t kMadeAheadFrames = 2 * AudioClip::kSampleRate;
}  // namespace

AudioClip::AudioClip(std::string name, int64_t frames, std::function<std::vector<int16_t>()> make)
    : name_(std::move(name)), frames_(frames), make_(std::move(make)) {}

void AudioClip::MakeAhead() const {
  making_ = std::async(std::launch::async, [make = std::move(make_)] {
    LowerThisThreadPriority();  // the first frames come first
    return make();
  });
  // A moved-from function has no defined content, so it is cleared for the tests of make_
  // elsewhere.
  make_ = nullptr;
}

std::shared_ptr<AudioClip> AudioClip::MadeAhead(std::string name, int64_t frames,
                                                std::function<std::vector<int16_t>()> make) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, nullptr));
  clip->make_ = std::move(make);
  if (clip->make_) clip->MakeAhead();
  return clip;
}

bool AudioClip::Ready() const {
  // Also true when the samples are still to be rendered by the calling thread; only an unfinished
  // worker makes it false.
  return !making_.valid() || making_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AudioClip::UseCache(const ClipCache& cache, uint64_t key) {
  if ((kept_ = cache.Open(name_, key, frames_))) {
    // With no make_ left, LoadFromFile starts no worker for a clip found in the cache.
    make_ = nullptr;
    return;
  }
  // Kept by whichever thread makes it; the reason it could not be is told from the main thread.
  keepError_ = std::make_shared<std::string>();
  // Wraps the renderer so that storing happens wherever it runs. The error text is shared with the
  // clip, and Samples reads it only after the rendering has ended.
  make_ = [make = std::move(make_), cache, name = name_, key, error = keepError_] {
    std::vector<int16_t> samples = make();
    cache.Store(name, key, samples, *error);
    return samples;
  };
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file,
                                                   std::string_view name, Resources& resources) {
  try {
    nlohmann::json description = ReadJsonFile(file);
    auto score = std::make_shared<synth::Score>(synth::ParseScore(description));
    int64_t frames = synth::ScoreFrames(*score, kSampleRate);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(
        std::string(name), frames, [score] { return synth::RenderScore(*score, kSampleRate); }));
    if (frames < kMadeAheadFrames) return clip;
    Engine* engine = Engine::Current();
    if (engine && !engine->Settings().dataDir.empty())
      clip->UseCache(ClipCache(engine->Settings().dataDir),
                     ClipCache::KeyOf(description.dump(), kSampleRate));
    // Headless runs hear nothing unless a WAV is written, where a stall costs no frame.
    if (clip->make_ && engine && !engine->Headless()) clip->MakeAhead();
    return clip;
  } catch (const std::exception& error) {
    resources.GetLog().Error("Cannot load sound " + std::string(name) + ": " + error.what());
    return nullptr;
  }
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples) {
  // Two samples make a frame, so an unpaired last one is dropped: 5 samples give 2 frames and keep
  // 4.
  int64_t frames = static_cast<int64_t>(samples.size() / 2);
  samples.resize(frames * 2);
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, nullptr));
  clip->samples_ = std::move(samples);
  return clip;
}

// Tries the cached samples, then the worker's result, then renders here. Results are cut or padded
// with silence to the length promised at load.
std::span<const int16_t> AudioClip::Samples() const {
  if (kept_) return kept_->Samples();
  if (making_.valid()) {
    // Taking the result also makes the future invalid, so later calls go straight to samples_.
    samples_ = making_.get();
    samples_.resize(frames_ * 2);
  } else if (make_) {
    samples_ = make_();
    samples_.resize(frames_ * 2);
    make_ = nullptr;
  }
  if (keepError_ && !keepError_->empty() && Engine::Current())
    Engine::Current()->GetLog().Warning("Made music is not kept for the next run: " + *keepError_);
  // Cleared after the first call, so the warning is given at most once.
  keepError_.reset();
  return samples_;
}

}  // namespace engine
