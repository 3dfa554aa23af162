#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipCache.h"

namespace engine {

class Resources;

// A sound asset: "Sounds/UI/click" is assets/Sounds/UI/click.sound.json, a
// small synth description (assets/Sounds/README.md). The length is known at
// load. Long clips (music) are kept in the data folder once made; in a
// window, one not kept yet is made on a worker thread from the moment it
// loads, and a source that plays it before it is made waits for it instead of
// stalling the frame. Everything else is made the first time something needs
// to hear it.
class AudioClip {
 public:
  static constexpr const char* kExtension = ".sound.json";
  static constexpr int kSampleRate = 44100;

  static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file,
                                                 std::string_view name, Resources& resources);
  // A clip of ready samples: interleaved 16-bit stereo at kSampleRate.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples);
  // A clip of the given length whose samples `make` renders on a worker thread, from now.
  static std::shared_ptr<AudioClip> MadeAhead(std::string name, int64_t frames,
                                              std::function<std::vector<int16_t>()> make);

  const std::string& Name() const { return name_; }
  // Seconds at normal pitch.
  float Length() const { return static_cast<float>(frames_) / kSampleRate; }
  int64_t Frames() const { return frames_; }
  // Interleaved stereo; made on first use (waiting for a worker still making them).
  std::span<const int16_t> Samples() const;
  // Samples() answers without waiting for a worker thread.
  bool Ready() const;

 private:
  AudioClip(std::string name, int64_t frames, std::function<std::vector<int16_t>()> make);
  void MakeAhead() const;
  // Takes kept samples, or makes sure that made ones are kept.
  void UseCache(const ClipCache& cache, uint64_t key);

  std::string name_;
  int64_t frames_;
  mutable std::function<std::vector<int16_t>()> make_;
  mutable std::future<std::vector<int16_t>> making_;
  mutable std::vector<int16_t> samples_;
  std::unique_ptr<ClipCache::Mapped> kept_;
  mutable std::shared_ptr<std::string> keepError_;
};

}  // namespace engine
