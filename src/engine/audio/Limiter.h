#pragma once

namespace engine {

// The master limiter: holds the stereo mix under a ceiling, so that sounds
// that pile up never clip. The gain drops at once for a peak (a hard clip
// would sound far worse) and comes back up slowly; sound under the ceiling
// passes untouched once the gain is back. It adds no delay.
class Limiter {
 public:
  // ceiling: the highest sample level let through (1 is full scale).
  Limiter(int sampleRate, float ceiling);

  // Limits interleaved stereo frames in place.
  void Process(float* stereo, int frames);

  float Ceiling() const { return ceiling_; }

 private:
  float ceiling_;
  float release_;  // share of the way back to full gain covered each frame
  float gain_ = 1;
};

}  // namespace engine
