/*
 * Renders a score to interleaved stereo 16-bit samples. RenderScore allocates a float mix and an
 * equally long echo send, and RenderNote adds the notes to both, passing one or two voices through
 * filters, envelope and pan. ApplyEcho then reads the finished send and adds its delays to the
 * mix, so it has to follow the last note. Scaling comes last because it needs the peak of the
 * complete mix, echoes included.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/synth/Score.h"
#include "engine/audio/synth/Tail.h"

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Small, fast and the same on every machine: the noise must not change between runs.
struct Noise {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, and dividing by 2^23 maps them to -1 up to but
    // excluding 1; a state of 0x80000000 gives 8388608 and so 0.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// A table is several times faster than std::sin and far below hearing in error.
float Sine(double phase) {
  constexpr int kSize = 4096;
  static const std::vector<float> table = [] {
    // The extra entry gives phases just below 1 a right-hand neighbour to interpolate towards;
    // phase must lie in [0, 1).
    std::vector<float> values(kSize + 1);
    for (int i = 0; i <= kSize; ++i) values[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    return values;
  }();
  double at = phase * kSize;
  int i = static_cast<int>(at);
  float w = static_cast<float>(at - i);
  return table[i] + (table[i + 1] - table[i]) * w;
}

float Shape(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine:
      return Sine(phase);
    case Wave::Triangle:
      return static_cast<float>(4 * std::abs(phase - 0.5) - 1);
    case Wave::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
      return static_cast<float>(2 * phase - 1);
    case Wave::Noise:
      return 0;
  }
  return 0;
}

// Second-order filter (the common cookbook form), retuned as its cutoff glides.
class Biquad {
 public:
  // Leaves the sample history alone, so a note can be retuned midway without restarting the
  // filter. The clamp holds the cutoff under half the sample rate: at 44100 the ceiling is 19845.
  void Tune(bool highpass, double cutoff, int sampleRate) {
    double w = kTwoPi * std::clamp(cutoff, 10.0, sampleRate * 0.45) / sampleRate;
    double alpha = std::sin(w) / (2 * 0.707);
    double c = std::cos(w);
    double a0 = 1 + alpha;
    b1_ = (highpass ? -(1 + c) : (1 - c)) / a0;
    b0_ = b2_ = (highpass ? (1 + c) / 2 : (1 - c) / 2) / a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
  }
  float Run(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Moves by equal ratios, not equal steps: from 200 to 3200, the halfway point is 800. Both ends
// must be positive.
double Glide(const Sweep& sweep, double fraction) {
  return sweep.from * std::pow(sweep.to / sweep.from, fraction);
}

// One oscillator of a note: every pitch of a chord through the same shape.
class Voice {
 public:
  Voice(const Instrument& in, const Note& note, float cents, uint32_t seed)
      : in_(in),
        note_(note),
        noise_{seed},
        phases_(note.frequencies.size(), 0.0),
        modulators_(note.frequencies.size(), 0.0),
        detune_(std::pow(2.0, cents / 1200.0)) {}

  float Next(double t, float envelope, int sampleRate) {
    if (in_.wave == Wave::Noise) return noise_.Next();
    double factor = detune_ / sampleRate;
    if (in_.bend != 0 || in_.vibratoDepth != 0) {
      // The bend grows linearly until bendTime and then holds; halfway through a bend of 12 this
      // is 6 semitones, a factor of about 1.414.
      double semitones = in_.bend * std::min(1.0, in_.bendTime > 0 ? t / in_.bendTime : 1.0);
      semitones += in_.vibratoDepth * std::sin(kTwoPi * in_.vibratoRate * t);
      factor *= std::exp2(semitones / 12);
    }
    float sum = 0;
    for (size_t i = 0; i < phases_.size(); ++i) {
      double step = note_.frequencies[i] * factor;
      double phase = phases_[i];
      if (in_.fmIndex != 0) {
        // fmIndex is in radians, hence the division into cycles, and the envelope makes the
        // modulation fade with the note. The sum can go negative, so the next line wraps it back.
        phase += in_.fmIndex * envelope * Sine(modulators_[i]) / kTwoPi;
        phase -= std::floor(phase);
      }
      for (size_t k = 0; k < in_.harmonics.size(); ++k) {
        // Harmonic k runs k + 1 times as fast: phase 0.4 at k = 2 gives 1.2, wrapped to 0.2.
        double p = phase * (k + 1);
        sum += in_.harmonics[k] * Shape(in_.wave, p - std::floor(p));
      }
      phases_[i] += step;
      phases_[i] -= std::floor(phases_[i]);
      modulators_[i] += step * in_.fmRatio;
      modulators_[i] -= std::floor(modulators_[i]);
    }
    return sum;
  }

 private:
  const Instrument& in_;
  const Note& note_;
  Noise noise_;
  std::vector<double> phases_, modulators_;
  double detune_;
};

void RenderNote(const Score& score, const Note& note, std::vector<float>& mix,
                std::vector<float>& send, int sampleRate) {
  const Instrument& in = score.instruments[note.instrument];
  const int64_t total = static_cast<int64_t>(mix.size() / 2);
  const int64_t first = static_cast<int64_t>(note.start * sampleRate + 0.5);
  const double sounding = SoundingTime(in, note.duration);
  const int64_t count = static_cast<int64_t>(sounding * sampleRate);
  const bool spread = in.detuneCents != 0;
  Voice left(in, note, -in.detuneCents / 2, note.seed);
  Voice right(in, note, in.detuneCents / 2, note.seed * 7919u + 13);
  // Filters carry history, so the two channels cannot share one.
  Biquad low[2], high[2];
  // Chords keep about the level of a single note.
  const float level =
      in.gain * note.velocity / std::sqrt(static_cast<float>(note.frequencies.size()));
  // Equal-power pan: at 0 both sides get about 0.707, at -1 the left gets 1 and the right 0.
  const float panLeft = static_cast<float>(std::cos((in.pan + 1) * std::numbers::pi / 4));
  const float panRight = static_cast<float>(std::sin((in.pan + 1) * std::numbers::pi / 4));
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    // Retuning costs trigonometry and powers, so it happens once in 16 samples, starting with
    // sample 0 so that no sample meets an untuned filter.
    if (i % 16 == 0) {
      double fraction = t / sounding;
      for (int c = 0; c < 2; ++c) {
        if (in.lowpass.Set()) low[c].Tune(false, Glide(in.lowpass, fraction), sampleRate);
        if (in.highpass.Set()) high[c].Tune(true, Glide(in.highpass, fraction), sampleRate);
      }
    }
    float envelope = Envelope(in, t, note.duration);
    float a = left.Next(t, envelope, sampleRate);
    float b = spread ? right.Next(t, envelope, sampleRate) : a;
    float channel[2] = {spread ? 0.75f * a + 0.25f * b : a, spread ? 0.25f * a + 0.75f * b : b};
    float gain = envelope * level;
    if (in.tremoloDepth != 0)
      gain *= 1 - in.tremoloDepth *
                      static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * in.tremoloRate * t));
    int64_t at = first + i;
    // A looping score folds the tail onto its start, frame 130 of 100 landing on 30; otherwise the
    // tail is cut at the end.
    if (at >= total) {
      if (!score.loop) break;
      at %= total;
    }
    for (int c = 0; c < 2; ++c) {
      float x = channel[c];
      if (in.lowpass.Set()) x = low[c].Run(x);
      if (in.highpass.Set()) x = high[c].Run(x);
      float y = x * gain * (c == 0 ? panLeft : panRight);
      mix[2 * at + c] += y;
      if (in.echo > 0) send[2 * at + c] += y * in.echo;
    }
  }
}

// Ping-pong echo of what the instruments send to it. A loop is run through
// twice so that its start already carries the echoes of its end.
void ApplyEcho(const Score& score, const std::vector<float>& send, std::vector<float>& mix,
               int sampleRate) {
  const Echo& echo = score.echo;
  size_t delay = static_cast<size_t>(echo.time * sampleRate);
  if (delay == 0) return;
  std::vector<float> lineLeft(delay, 0), lineRight(delay, 0);
  size_t frames = mix.size() / 2, cursor = 0;
  // Pass 0 of a loop just fills the delay lines; pass 1 adds to the mix. The cursor carries over
  // between passes, keeping the delays continuous across the seam.
  for (int pass = score.loop ? 0 : 1; pass < 2; ++pass) {
    for (size_t i = 0; i < frames; ++i, cursor = (cursor + 1) % delay) {
      float dl = lineLeft[cursor], dr = lineRight[cursor];
      // The slot was read first, as it holds the value from delay frames ago. Input enters on the
      // left and crosses sides: with feedback 0.5, a 1 is heard left after one delay, right at 0.5
      // after two, left at 0.25 after three.
      lineLeft[cursor] = 0.5f * (send[2 * i] + send[2 * i + 1]) + dr * echo.feedback;
      lineRight[cursor] = dl * echo.feedback;
      if (pass == 1) {
        mix[2 * i] += dl;
        mix[2 * i + 1] += dr;
      }
    }
  }
}

}  // namespace

std::vector<int16_t> RenderScore(const Score& score, int sampleRate) {
  std::vector<float> mix(static_cast<size_t>(ScoreFrames(score, sampleRate)) * 2, 0.0f);
  if (mix.empty()) return {};
  std::vector<float> send(mix.size(), 0.0f);
  for (const Note& note : score.notes) RenderNote(score, note, mix, send, sampleRate);
  ApplyEcho(score, send, mix, sampleRate);
  float peak = 0;
  for (float x : mix) peak = std::max(peak, std::abs(x));
  // Brings the loudest sample to the score's gain: peak 2 and gain 0.8 give 0.4. Silence would
  // divide by zero, so it stays at 0.
  float scale = peak > 0 ? score.gain / peak : 0;
  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767));
  return pcm;
}

}  // namespace engine::synth
