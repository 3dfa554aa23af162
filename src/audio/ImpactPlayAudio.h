#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// Plays a clip through the sound manager each time its object is shown.
class ImpactPlayAudio : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> soundPlay;

  static void Describe(engine::FieldList<ImpactPlayAudio>& f);

 protected:
  void OnShow() override;
};
