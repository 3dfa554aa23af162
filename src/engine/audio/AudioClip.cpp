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
constexpr int64_t kMadeAheadFrames = 2 * AudioClip::kSampleRate;
}  // namespace

AudioClip::AudioClip(std::string name, int64_t frames, std::function<std::vector<int16_t>()> make)
    : name_(std::move(name)), frames_(frames), make_(std::move(make)) {
  // Headless runs hear nothing unless a WAV is written, where a stall costs no frame.
  Engine* engine = Engine::Current();
  bool heard = engine && !engine->Headless();
  if (make_ && heard && frames_ >= kMadeAheadFrames) MakeAhead();
}

void AudioClip::MakeAhead() const {
  making_ = std::async(std::launch::async, [make = std::move(make_)] {
    LowerThisThreadPriority();  // the first frames come first
    return make();
  });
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
  return !making_.valid() || making_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file,
                                                   std::string_view name, Resources& resources) {
  try {
    auto score = std::make_shared<synth::Score>(synth::ParseScore(ReadJsonFile(file)));
    int64_t frames = synth::ScoreFrames(*score, kSampleRate);
    return std::shared_ptr<AudioClip>(new AudioClip(
        std::string(name), frames, [score] { return synth::RenderScore(*score, kSampleRate); }));
  } catch (const std::exception& error) {
    resources.GetLog().Error("Cannot load sound " + std::string(name) + ": " + error.what());
    return nullptr;
  }
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples) {
  int64_t frames = static_cast<int64_t>(samples.size() / 2);
  samples.resize(frames * 2);
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, nullptr));
  clip->samples_ = std::move(samples);
  return clip;
}

const std::vector<int16_t>& AudioClip::Samples() const {
  if (making_.valid()) {
    samples_ = making_.get();
    samples_.resize(frames_ * 2);
  } else if (make_) {
    samples_ = make_();
    samples_.resize(frames_ * 2);
    make_ = nullptr;
  }
  return samples_;
}

}  // namespace engine
