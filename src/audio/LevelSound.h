#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

// The loaded level's own speaker: its win and lose sounds and the sounds of
// its hazards and show-hide objects. A new sound replaces the one playing.
class LevelSound : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  // The most recently created one.
  static engine::Ref<LevelSound> instance;

  // Editor-set.
  Clip winSound;
  Clip loseSoundDefault;

  static void Describe(engine::FieldList<LevelSound>& f);

  void PlaySound(const Clip& sound);
  void PlayLoseDefaultSound();
  void PlayWinSound();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void Play(const Clip& sound, const char* missingLine);

  engine::Ref<engine::AudioSource> audioSource;  // the object's own, taken on the first frame
};
