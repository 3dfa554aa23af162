#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class MixerDevice;
class WavWriter;

// Plays every shown audio source. On a desktop the mix goes to the sound card
// (SDL2_mixer); headless there is no device but playback keeps the same
// timing. Either way the mix can also be written to a WAV file, frame by frame
// on the engine's clock.
class Audio : public FrameSystem {
 public:
  static constexpr int kSampleRate = 44100;
  // The mix never goes above -1 dBFS.
  static constexpr float kCeiling = 0.891f;

  explicit Audio(Engine& engine);
  ~Audio() override;

  // Writes everything played from now on to a 16-bit stereo WAV; false (with a
  // log line) when the file cannot be written.
  bool WriteTo(const std::filesystem::path& file);
  // Writes the mix into a file already opened, so that a run can check its
  // outputs before it starts; Recording() tells afterwards whether all went in.
  void WriteTo(std::unique_ptr<WavWriter> writer);
  WavWriter* Recording() { return wav_.get(); }
  bool HasDevice() const { return device_ != nullptr; }

  // Silences the mix while playback keeps its timing (a full-screen ad covers the game).
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }

  void Add(AudioSource& source);
  void Remove(AudioSource& source);

  // Plays the frame that has just passed.
  void BeginFrame() override;

 private:
  Engine& engine_;
  std::vector<AudioSource*> sources_;
  std::unique_ptr<MixerDevice> device_;
  std::unique_ptr<WavWriter> wav_;
  std::vector<float> mix_;
  Limiter limiter_{kSampleRate, kCeiling};
  double owedFrames_ = 0;
  bool muted_ = false;  // fractions of an output frame carried to the next engine frame
};

}  // namespace engine
