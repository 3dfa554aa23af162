#pragma once

#include "engine/audio/AudioSource.h"

class AudioSourceExtension {
 public:
  static bool IsReversePitch(const engine::AudioSource& source) { return source.pitch < 0; }
  // Seconds until the source's clip ends at its present pitch; 0 without a clip.
  static float GetClipRemainingTime(const engine::AudioSource& source) {
    if (!source.clip) return 0;
    float length = source.clip->Length();
    float remaining = (length - source.Time()) / source.pitch;
    return IsReversePitch(source) ? remaining + length : remaining;
  }
};
