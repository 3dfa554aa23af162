#pragma once

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/Score.h"

namespace engine::synth {

// Envelope level t seconds after a note started that is held for `held` seconds:
// a linear attack, an exponential decay towards the sustain level (down to 1%
// after `decay` seconds), and a linear release after the note is let go.
// Without sustain the note is struck, like a bell or a drum, and rings out.
inline float Envelope(const Instrument& in, double t, double held) {
  if (in.sustain <= 0) held = t + 1;
  auto level = [&](double at) {
    if (at < in.attack) return static_cast<float>(at / in.attack);
    double fall = std::exp(-4.6 * (at - in.attack) / in.decay);
    return static_cast<float>(in.sustain + (1 - in.sustain) * fall);
  };
  if (t < held) return level(t);
  if (in.release <= 0) return 0;
  double after = t - held;
  return after >= in.release ? 0.0f : level(held) * static_cast<float>(1 - after / in.release);
}

// How long a note held for `held` seconds goes on sounding.
inline double SoundingTime(const Instrument& in, double held) {
  double end = in.sustain > 0 ? held + in.release : in.attack + in.decay * 1.5;
  return std::max(end, 0.001);
}

}  // namespace engine::synth
