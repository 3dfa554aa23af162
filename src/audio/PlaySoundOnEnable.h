#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Plays its object's audio source each time the object is shown, at the
// effect volume, when sound effects are on.
class PlaySoundOnEnable : public engine::Component {
 protected:
  void OnCreate() override;
  void OnShow() override;

 private:
  engine::Ref<engine::AudioSource> _audio;
};
