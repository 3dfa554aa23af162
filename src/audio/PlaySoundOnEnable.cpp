#include "audio/PlaySoundOnEnable.h"

#include "audio/SoundManager.h"
#include "engine/resources/ComponentRegistry.h"

static engine::ComponentRegistration<PlaySoundOnEnable> registration("PlaySoundOnEnable");

// The source waits for this component instead of starting on its own.
void PlaySoundOnEnable::OnCreate() {
  _audio = GetComponent<engine::AudioSource>();
  if (_audio) _audio->playOnCreate = false;
}

void PlaySoundOnEnable::OnShow() {
  SoundManager* manager = SoundManager::instance.get();
  if (!manager || !manager->SoundEnable() || !_audio) return;
  _audio->volume = manager->volSound;
  _audio->Play();
}
