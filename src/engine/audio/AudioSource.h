#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Plays clips from its object: one clip of its own (Play, Stop, loop) and any
// number of overlapping one-shots. Playback runs on real time, whatever the
// time scale, and stops when the object is hidden.
class AudioSource : public Component {
 public:
  // Editor-set.
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;  // playback speed; below 0 plays backwards
  bool loop = false;
  bool playOnCreate = true;  // starts clip when the source is first shown

  static void Describe(FieldList<AudioSource>& f);

  // Starts clip from its beginning (its end when the pitch is below 0).
  void Play();
  // Plays another clip once over whatever plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void Stop();
  // The source's own clip or a one-shot is sounding.
  bool IsPlaying() const { return main_.has_value() || !oneShots_.empty(); }
  // Playback position of the source's own clip, in seconds.
  float Time() const;
  void SetTime(float seconds);

  // Moves playback on by `frames` output frames, adding the sound to `out`
  // (interleaved stereo) when it is given.
  void Render(float* out, int frames);

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // in frames of the clip
    float volumeScale = 1;
  };
  bool Join();
  double StartOf(const AudioClip& played) const;
  // False once the voice has played to its end.
  bool RenderVoice(Voice& voice, bool loops, float* out, int frames, float fromGain, float toGain);

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool joined_ = false;
  bool playedOnCreate_ = false;
  float mixedVolume_ = -1;  // volume at the end of the last mix; changes ramp from it
};

}  // namespace engine
