/*
 * Hands its clip to the sound manager on each show, and does nothing while there is no manager.
 */
#include "audio/ImpactPlayAudio.h"

#include "audio/SoundManager.h"

static engine::ComponentRegistration<ImpactPlayAudio> registration("ImpactPlayAudio");

void ImpactPlayAudio::Describe(engine::FieldList<ImpactPlayAudio>& f) {
  f.Field("soundPlay", &ImpactPlayAudio::soundPlay);
}

void ImpactPlayAudio::OnShow() {
  if (SoundManager::instance) SoundManager::instance->PlayAudioClip(soundPlay);
}
