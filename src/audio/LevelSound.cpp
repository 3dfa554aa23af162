/*
 * Sends each of the level's sounds through one private Play, which checks the sound setting, the
 * clip and the speaker in that order. The instance is set at creation, but the speaker only on the
 * first frame; a sound asked for in between is dropped.
 */
#include "audio/LevelSound.h"

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "game/GameController.h"

engine::Ref<LevelSound> LevelSound::instance;

static engine::ComponentRegistration<LevelSound> registration("LevelSound");

void LevelSound::Describe(engine::FieldList<LevelSound>& f) {
  f.Field("winSound", &LevelSound::winSound)
      .Field("loseSoundDefault", &LevelSound::loseSoundDefault);
}

void LevelSound::OnCreate() {
  instance = this;
}

void LevelSound::OnFirstFrame() {
  audioSource = GetComponent<engine::AudioSource>();
}

void LevelSound::OnDestroy() {
  // A newer level may already have taken the slot, and its entry must stay.
  if (instance == this) instance = nullptr;
}

void LevelSound::PlaySound(const Clip& sound) {
  Play(sound, "Quillon Debug: \nMissing audioClip at lv");
}

void LevelSound::PlayLoseDefaultSound() {
  Play(loseSoundDefault, "Quillon Debug: \nMissing loseSoundDefault audioClip at lv");
}

void LevelSound::PlayWinSound() {
  Play(winSound, "Quillon Debug: \nMissing win audioClip at lv");
}

void LevelSound::Play(const Clip& sound, const char* missingLine) {
  // With sound off, a missing clip is not logged either.
  if (!SoundManager::instance || !SoundManager::instance->SoundEnable()) return;
  if (!sound) {
    int level = GameController::instance ? GameController::instance->currentLevelID : 0;
    engine::LogError(missingLine + std::to_string(level));
    return;
  }
  if (!audioSource) return;
  audioSource->clip = sound;
  audioSource->Play();
}
