/*
 * Turns clips into sound added to a stereo buffer that the caller owns. Play and PlayOneShot
 * create voices, and Join registers the source with the Audio service the first time one is
 * needed. Render then steps the voices through their clips at the speed set by pitch and drops
 * those that have ended. Hiding the source clears the voices and leaves the service, so a later
 * Play has to join again.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace engine {

static ComponentRegistration<AudioSource> registration("AudioSource");

void AudioSource::Describe(FieldList<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnCreate", &AudioSource::playOnCreate);
}

// Backwards playback starts just inside the clip's end.
double AudioSource::StartOf(const AudioClip& played) const {
  // A position equal to the length counts as ended, so 1000 frames start at 999.999999, which
  // still reads frame 999.
  return pitch < 0 ? static_cast<double>(played.Frames()) - 1e-6 : 0.0;
}

bool AudioSource::Join() {
  if (joined_) return true;
  if (!Enabled() || !Owner().ActiveInHierarchy() || !Owner().GetEngine()) return false;
  GetEngine().Service<Audio>().Add(*this);
  joined_ = true;
  return true;
}

void AudioSource::OnShow() {
  // The flag is set even when playOnCreate is off, so only the first showing can start the clip.
  if (playedOnCreate_) return;
  playedOnCreate_ = true;
  if (playOnCreate) Play();
}

void AudioSource::OnHide() {
  Stop();
  if (!joined_) return;
  if (Audio* audio = GetEngine().FindService<Audio>()) audio->Remove(*this);
  joined_ = false;
}

void AudioSource::Play() {
  main_.reset();
  if (!clip || clip->Frames() == 0 || !Join()) return;
  main_ = Voice{clip, StartOf(*clip), 1};
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || oneShot->Frames() == 0 || !Join()) return;
  oneShots_.push_back(Voice{oneShot, StartOf(*oneShot), volumeScale});
}

void AudioSource::Stop() {
  main_.reset();
  oneShots_.clear();
}

float AudioSource::Time() const {
  return main_ ? static_cast<float>(main_->position / AudioClip::kSampleRate) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (!main_) return;
  double frames = static_cast<double>(main_->clip->Frames());
  main_->position = std::clamp(static_cast<double>(seconds) * AudioClip::kSampleRate, 0.0, frames);
}

void AudioSource::Render(float* out, int frames) {
  // A negative mixedVolume_ means nothing was mixed yet; the first block then starts at the set
  // volume instead of ramping.
  float from = mixedVolume_ < 0 ? volume : mixedVolume_;
  mixedVolume_ = volume;
  if (main_ && !RenderVoice(*main_, loop, out, frames, from, volume)) main_.reset();
  std::erase_if(oneShots_, [&](Voice& voice) {
    return !RenderVoice(voice, false, out, frames, from * voice.volumeScale,
                        volume * voice.volumeScale);
  });
}

bool AudioSource::RenderVoice(Voice& voice, bool loops, float* out, int frames, float fromGain,
                              float toGain) {
  const double length = static_cast<double>(voice.clip->Frames());
  const double step = pitch;
  if (!out) {
    voice.position += step * frames;
    // Because floor rounds down, this wraps both ways: -30 in a clip of 100 frames becomes 70.
    if (loops) voice.position -= std::floor(voice.position / length) * length;
    return loops || (voice.position >= 0 && voice.position < length);
  }
  // Music still being made on its worker starts once it is ready, not by stalling the mix.
  if (!voice.clip->Ready()) return true;
  std::span<const int16_t> pcm = voice.clip->Samples();
  const int64_t last = voice.clip->Frames() - 1;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int i = 0; i < frames; ++i) {
    double& p = voice.position;
    if (p < 0 || p >= length) {
      if (!loops) return false;
      p -= std::floor(p / length) * length;
    }
    int64_t a = static_cast<int64_t>(p);
    // Past the last frame a loop blends into frame 0, while a single playing holds the last frame.
    int64_t b = a < last ? a + 1 : (loops ? 0 : a);
    float w = static_cast<float>(p - a);
    // Using i + 1 makes the last frame land on toGain: 0 to 1 over four frames gives 0.25, 0.5,
    // 0.75, 1.
    float gain = (fromGain + (toGain - fromGain) * (i + 1) / frames) * kScale;
    out[2 * i] += (pcm[2 * a] * (1 - w) + pcm[2 * b] * w) * gain;
    out[2 * i + 1] += (pcm[2 * a + 1] * (1 - w) + pcm[2 * b + 1] * w) * gain;
    p += step;
  }
  return loops || (voice.position >= 0 && voice.position < length);
}

}  // namespace engine
