/*
 * Scales both channels by one shared gain, which carries over from call to call.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kReleaseSeconds = 0.15;
}  // namespace

Limiter::Limiter(int sampleRate, float ceiling)
    : ceiling_(ceiling),
      release_(static_cast<float>(1 - std::exp(-1 / (kReleaseSeconds * sampleRate)))) {}

void Limiter::Process(float* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& left = stereo[2 * i];
    float& right = stereo[2 * i + 1];
    // An infinite sample would pull the gain to 0 and itself become NaN.
    if (!std::isfinite(left) || !std::isfinite(right)) left = right = 0;
    float peak = std::max(std::fabs(left), std::fabs(right));
    float needed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // The gain never rises above needed, so the output stays within the ceiling.
    gain_ = needed < gain_ ? needed : gain_ + (needed - gain_) * release_;
    left *= gain_;
    right *= gain_;
  }
}

}  // namespace engine
