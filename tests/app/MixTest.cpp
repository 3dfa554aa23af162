/*
 * Plays levels through the real executable, has each run write its sound to a WAV file in a
 * temporary folder, and measures the samples read back from it. One test bounds the highest sample
 * of five levels. The other compares two runs of level 1, each with one of the two stored switches
 * off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "support/AudioClips.h"
#include "support/TestEngine.h"

namespace {

constexpr float kCeiling = 0.891f;  // -1 dBFS

bool Run(const std::string& args) {
  return std::system((std::string(FERROWICK_BINARY) + " " + args + " >/dev/null 2>&1").c_str()) ==
         0;
}

// The mix of one autoplayed level; with "SoundKey" or "MusicKey" stored as 0
// first when one of the two is to stay silent.
std::vector<float> PlayedMix(int level, const std::string& silenced = "") {
  test::TempDir dir;
  std::string data = " --data-dir " + dir.Path().string();
  if (!silenced.empty()) {
    EXPECT_TRUE(Run("prefs set " + silenced + " 0" + data));
  }
  std::filesystem::path wav = dir.Path() / "mix.wav";
  EXPECT_TRUE(Run("--headless --level " + std::to_string(level) + " --autoplay --audio-out " +
                  wav.string() + data));
  return test::ReadWav(wav);
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// The loudest 0.4 s stretch, in dB: how loud a part sounds where it is heard.
double LoudestDb(const std::vector<float>& samples) {
  // Both channels lie side by side in the samples, so 0.4 s is 2 * 44100 * 0.4 = 35280 of them.
  // Windows start every 0.1 s and overlap.
  const size_t window = 2 * 44100 * 4 / 10;
  double loudest = 0;
  for (size_t at = 0; at + window <= samples.size(); at += window / 4) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += samples[i] * samples[i];
    loudest = std::max(loudest, sum / window);
  }
  // The floor keeps log10 away from zero: silence, or a mix shorter than one window, gives -120
  // dB.
  return 10 * std::log10(std::max(loudest, 1e-12));
}

TEST(Mix, PlayedLevelsNeverReachFullScale) {
  for (int level = 1; level <= 5; ++level) {
    std::vector<float> mix = PlayedMix(level);
    ASSERT_FALSE(mix.empty()) << level;
    EXPECT_LE(Peak(mix), kCeiling + 1e-4f) << "level " << level;
  }
}

TEST(Mix, MusicSitsAboutSixDecibelsUnderTheEffects) {
  // The key names the part that is switched off, so "SoundKey" leaves the music alone to be
  // measured.
  double music = LoudestDb(PlayedMix(1, "SoundKey"));
  double effects = LoudestDb(PlayedMix(1, "MusicKey"));
  EXPECT_GT(effects - music, 4) << "effects " << effects << " dB, music " << music << " dB";
  EXPECT_LT(effects - music, 8) << "effects " << effects << " dB, music " << music << " dB";
}

}  // namespace
