/*
 * Turns each engine frame's unscaled time into a whole number of output frames, has the sources
 * render them into one buffer, and passes that through mute and limiter to the device and the WAV
 * writer. Sources are held as plain pointers, so each must be removed before it is destroyed.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerDevice.h"
#include "engine/audio/WavWriter.h"

namespace engine {

Audio::Audio(Engine& engine) : engine_(engine) {
  if (!engine.Headless()) device_ = MixerDevice::Open(kSampleRate, engine.GetLog());
}

Audio::~Audio() = default;

bool Audio::WriteTo(const std::filesystem::path& file) {
  auto writer = std::make_unique<WavWriter>(file, kSampleRate);
  if (!writer->Ok()) {
    engine_.GetLog().Error("Cannot write audio to " + writer->Error());
    return false;
  }
  // Replaces the current recording only once the new file has opened; a failure leaves the old one
  // running.
  wav_ = std::move(writer);
  return true;
}

void Audio::WriteTo(std::unique_ptr<WavWriter> writer) {
  wav_ = std::move(writer);
}

void Audio::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void Audio::Remove(AudioSource& source) {
  std::erase(sources_, &source);
}

void Audio::BeginFrame() {
  // The fraction is carried over, so no time is lost: at 144 engine frames a second each is worth
  // 306.25 output frames, so 306 are played and every fourth engine frame plays 307.
  owedFrames_ += engine_.GetTime().UnscaledDeltaTime() * static_cast<double>(kSampleRate);
  int frames = static_cast<int>(owedFrames_);
  owedFrames_ -= frames;
  if (frames <= 0) return;
  const bool heard = device_ || wav_;
  if (heard) mix_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  // Sources are rendered even when nobody listens, with no buffer, so that their playback still
  // moves on.
  for (AudioSource* source : sources_) source->Render(heard ? mix_.data() : nullptr, frames);
  if (heard && muted_) std::fill(mix_.begin(), mix_.end(), 0.0f);
  if (heard) limiter_.Process(mix_.data(), frames);
  if (device_) device_->Queue(mix_.data(), frames);
  if (wav_) wav_->Write(mix_.data(), frames);
}

}  // namespace engine
