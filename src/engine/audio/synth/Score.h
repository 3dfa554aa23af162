#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::synth {

// A description that cannot be played; the message names the place inside it.
class SynthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A value that may glide from one end of a note to the other.
struct Sweep {
  float from = 0;
  float to = 0;
  bool Set() const { return from > 0 || to > 0; }
};

struct Instrument {
  Wave wave = Wave::Sine;
  std::vector<float> harmonics{1.0f};  // amplitude of partial k+1
  float fmRatio = 0, fmIndex = 0;      // phase modulation, its depth following the envelope
  float detuneCents = 0;               // a second oscillator, spread to the right
  float attack = 0.005f, decay = 0.3f, sustain = 0.0f, release = 0.05f;
  float bend = 0, bendTime = 0;  // semitones reached after bendTime seconds
  float vibratoRate = 0, vibratoDepth = 0;
  float tremoloRate = 0, tremoloDepth = 0;
  Sweep lowpass, highpass;  // cutoff in Hz over the sounding time of a note
  float pitch = 440;        // of the "x" steps
  float gain = 1, pan = 0;
  float echo = 0;  // how much of the instrument goes into the echo
};

struct Note {
  int instrument = 0;
  double start = 0;     // seconds
  double duration = 0;  // held length, seconds
  std::vector<float> frequencies;
  float velocity = 1;
  uint32_t seed = 1;  // noise, so that a description always sounds the same
};

struct Echo {
  float time = 0, feedback = 0;
};

struct Score {
  std::vector<Instrument> instruments;
  std::vector<Note> notes;
  double length = 0;  // seconds
  bool loop = false;  // tails wrap round to the start, so the clip loops without a seam
  float gain = 0.9f;  // peak level of the result
  Echo echo;
};

// Reads a synth description (see assets/Sounds/README.md).
Score ParseScore(const nlohmann::json& description);

// Interleaved 16-bit stereo at sampleRate.
std::vector<int16_t> RenderScore(const Score& score, int sampleRate);

// Length the rendered clip will have, without rendering it.
inline int64_t ScoreFrames(const Score& score, int sampleRate) {
  return static_cast<int64_t>(score.length * sampleRate + 0.5);
}

}  // namespace engine::synth
