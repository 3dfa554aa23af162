/*
 * Feeds generated stereo tones through the limiter, which changes the samples in place, and
 * measures the peak of what comes out. The tests cover loud and quiet input, the recovery of the
 * gain after a burst, and samples that are not finite numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Limiter.h"

namespace {

constexpr int kRate = 44100;
constexpr float kCeiling = 0.891f;

// Interleaved stereo: a 440 Hz tone at amplitude a for the given seconds.
std::vector<float> Tone(float a, double seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
  for (size_t i = 0; i < out.size() / 2; ++i)
    out[2 * i] = out[2 * i + 1] =
        a * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / kRate));
  return out;
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float peak = 0;
  // A NaN compares false, so max keeps the old peak and the NaN goes unnoticed; a caller that
  // cares must check for it separately.
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

TEST(Limiter, NothingGoesOverTheCeilingAndQuietSoundPassesUntouched) {
  struct Case {
    const char* name;
    float amplitude;
  };
  for (Case c : {Case{"quiet", 0.5f}, Case{"just over", 1.0f}, Case{"far over", 3.0f}}) {
    engine::Limiter limiter(kRate, kCeiling);
    // Half a second is 22050 frames, fed in turns of 700 and 800; the last block is cut to the 350
    // frames left.
    std::vector<float> sound = Tone(c.amplitude, 0.5);
    // Fed in uneven blocks, as frames come.
    for (size_t at = 0, block = 700; at < sound.size() / 2; at += block, block = 1500 - block)
      limiter.Process(sound.data() + 2 * at,
                      static_cast<int>(std::min(block, sound.size() / 2 - at)));
    float peak = Peak(sound, 0, sound.size());
    EXPECT_LE(peak, kCeiling + 1e-6f) << c.name;
    if (c.amplitude < kCeiling) {
      EXPECT_NEAR(peak, c.amplitude, 1e-3f) << c.name;
    }
  }
}

TEST(Limiter, TheGainComesBackAfterALoudBurst) {
  engine::Limiter limiter(kRate, kCeiling);
  std::vector<float> loud = Tone(2.0f, 0.1), quiet = Tone(0.4f, 1.0);
  limiter.Process(loud.data(), static_cast<int>(loud.size() / 2));
  // The same limiter carries its lowered gain over from the burst. Holding 2.0 under 0.891 takes a
  // gain of about 0.45, which turns 0.4 into 0.18, under the 0.24 allowed in the first 20 ms.
  limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2));
  // Right after the burst the quiet tone is held down; a second later it is whole.
  EXPECT_LT(Peak(quiet, 0, 2 * kRate / 50), 0.4f * 0.6f);
  EXPECT_NEAR(Peak(quiet, quiet.size() - 2 * kRate / 10, quiet.size()), 0.4f, 0.01f);
}

TEST(Limiter, ABrokenSampleBecomesSilence) {
  engine::Limiter limiter(kRate, kCeiling);
  std::vector<float> sound = Tone(0.5f, 0.05);
  sound[100] = std::nanf("");
  sound[301] = INFINITY;  // a right-hand sample
  limiter.Process(sound.data(), static_cast<int>(sound.size() / 2));
  for (float s : sound) ASSERT_TRUE(std::isfinite(s));
  EXPECT_LE(Peak(sound, 0, sound.size()), 0.5f + 1e-3f);
}

}  // namespace
