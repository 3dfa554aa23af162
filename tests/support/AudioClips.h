#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace test {

// A clip holding one constant level, so that a mix can be read back exactly.
inline std::shared_ptr<engine::AudioClip> FlatClip(float seconds, float level = 0.25f) {
  auto frames = static_cast<size_t>(seconds * engine::AudioClip::kSampleRate + 0.5f);
  return engine::AudioClip::FromSamples(
      "flat", std::vector<int16_t>(frames * 2, static_cast<int16_t>(level * 32767)));
}

// The samples of a 16-bit stereo WAV file, from -1 to 1; empty when it is not one.
std::vector<float> ReadWav(const std::filesystem::path& file, int* sampleRate = nullptr);

}  // namespace test
