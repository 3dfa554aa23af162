/*
 * Keeps one audio component alive across scenes and turns play requests into one-shot effects or
 * faded music. Effect requests pass the soundEnable check and end at volSound on audioSource or on
 * a source of their own, while music requests move the volume of backGroundSound frame by frame in
 * routines. The first component created becomes instance; both switches are loaded from
 * SectionSettings, and their setters write them back there. Win and lose dialogs join the two
 * paths, since the end of the voice clip starts a music fade-in.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/SectionSettings.h"
#include "game/TaskUtil.h"

engine::Ref<SoundManager> SoundManager::instance;

static engine::ComponentRegistration<SoundManager> registration("SoundManager");

void SoundManager::Describe(engine::FieldList<SoundManager>& f) {
  // volSound, fadeDuration and the two switches are not registered, because they get their values
  // in code.
  f.Field("listMusicGamePlay", &SoundManager::listMusicGamePlay)
      .Field("listMusicMainMenu", &SoundManager::listMusicMainMenu)
      .Field("listMusicSelectLevel", &SoundManager::listMusicSelectLevel)
      .Field("listDialogWin", &SoundManager::listDialogWin)
      .Field("listDialogLose", &SoundManager::listDialogLose)
      .Field("audioSource", &SoundManager::audioSource)
      .Field("backGroundSound", &SoundManager::backGroundSound)
      .Field("nextPageLevelAudioSource", &SoundManager::nextPageLevelAudioSource)
      .Field("drawAudioSource", &SoundManager::drawAudioSource)
      .Field("hintButton", &SoundManager::hintButton)
      .Field("mainButton", &SoundManager::mainButton)
      .Field("backButton", &SoundManager::backButton)
      .Field("playButton", &SoundManager::playButton)
      .Field("itemButton", &SoundManager::itemButton)
      .Field("sellectLevel", &SoundManager::sellectLevel)
      .Field("openSetting", &SoundManager::openSetting)
      .Field("closeSetting", &SoundManager::closeSetting)
      .Field("openPopup", &SoundManager::openPopup)
      .Field("closePopup", &SoundManager::closePopup)
      .Field("btnGetReward", &SoundManager::btnGetReward)
      .Field("collectItem", &SoundManager::collectItem)
      .Field("falling", &SoundManager::falling)
      .Field("celebrate", &SoundManager::celebrate)
      .Field("validSound", &SoundManager::validSound)
      .Field("invalidSound", &SoundManager::invalidSound)
      .Field("bingbongRopes", &SoundManager::bingbongRopes);
}

namespace {
constexpr const char* kMissingFx = "Quillon Debug: Missing audio fx";

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

float GameDelta() {
  return engine::Engine::Current()->GetTime().DeltaTime();
}

// An empty list picks nothing.
SoundManager::Clip PickRandom(const SoundManager::ClipList& list) {
  if (list.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: three clips must give index 0, 1 or 2.
  return list[engine::Engine::Current()->GetRandom().Range(0, static_cast<int>(list.size()))];
}
}  // namespace

void SoundManager::OnCreate() {
  // The first component wins. A later one, such as the copy in a scene that is loaded again,
  // removes its own object and leaves the reference alone.
  if (!instance) {
    instance = this;
    GetEngine().KeepAcrossScenes(&Owner());
  } else {
    GetEngine().Destroy(&Owner());
  }
  soundEnable = SectionSettings::SoundEnable();
  musicEnable = SectionSettings::MusicEnable();
}

void SoundManager::OnFirstFrame() {
  UpdateVolume();
}

void SoundManager::OnDestroy() {
  // A destroyed duplicate also comes through here and must not clear the reference to the
  // survivor.
  if (instance == this) instance = nullptr;
}

void SoundManager::SetSoundEnable(bool value) {
  soundEnable = value;
  SectionSettings::SetSoundEnable(value);
}

// Stores the choice without touching the music; UpdateSoundBG is what starts or fades out the
// music to match.
void SoundManager::SetMusicEnable(bool value) {
  musicEnable = value;
  SectionSettings::SetMusicEnable(value);
}

void SoundManager::SetVolume(const Source& source, float value) {
  if (source) source->volume = value;
}

// The switch is tested before the clip, so a missing clip is logged only while effects are on.
void SoundManager::PlayAudioClip(const Clip& audio) {
  if (!soundEnable) return;
  if (!audio) {
    engine::LogInfo(kMissingFx);
    return;
  }
  if (audioSource) audioSource->PlayOneShot(audio, volSound);
}

void SoundManager::PlayDraw() {
  // Calls made while the sound is still running are ignored, so frequent calls do not restart it.
  if (soundEnable && drawAudioSource && !drawAudioSource->IsPlaying()) drawAudioSource->Play();
}

void SoundManager::PlayNextPageLevel() {
  if (soundEnable && nextPageLevelAudioSource) nextPageLevelAudioSource->Play();
}

void SoundManager::PlayRandomAudioClip(const ClipList& listAudioClip) {
  if (!soundEnable) return;
  // An empty list hands a null clip on to PlayAudioClip, which logs it.
  PlayAudioClip(PickRandom(listAudioClip));
}

void SoundManager::PlayWin() {
  PlayDialog(listDialogWin);
}

void SoundManager::PlayLose() {
  PlayDialog(listDialogLose);
}

// Picks the clip itself instead of using PlayRandomAudioClip, because the routine started at the
// end needs that same clip's length to know when to bring the music back.
void SoundManager::PlayDialog(const ClipList& list) {
  if (!soundEnable) return;
  Clip clip = PickRandom(list);
  if (!clip) {
    engine::LogInfo(kMissingFx);
    return;
  }
  if (audioSource) audioSource->PlayOneShot(clip, volSound);
  StartRoutine(CheckWhenSoundFxFinish(clip));
}

void SoundManager::PlaySoundDelay(float timeDelay, Clip audio) {
  StartRoutine(PlaySoundDelayIE(timeDelay, std::move(audio)));
}

void SoundManager::PlayBackgroundSound(const ClipList& listBg) {
  if (!musicEnable) return;
  // With fadeDuration at 0.5 this fade takes 0.25 seconds, and the clip is switched after 0.5,
  // which leaves a short silence between the two pieces. The new clip then rises for another 0.25
  // seconds.
  StartRoutine(FadeOutAudioSource(backGroundSound, 0));
  // The list is copied: the caller's list may change before the switch.
  TaskUtil::Delay(
      this,
      [this, listBg] {
        Clip clip = PickRandom(listBg);
        if (!clip || !backGroundSound) return;
        backGroundSound->clip = clip;
        backGroundSound->Play();
        StartRoutine(FadeInAudioSource(backGroundSound, volSound));
      },
      fadeDuration);
}

void SoundManager::StopMusicSound() {
  // Two of these fades would fight over the same volume, so an earlier one is cancelled first.
  if (coFadeBackgroundSound) StopRoutine(coFadeBackgroundSound);
  coFadeBackgroundSound = StartRoutine(IEFadeInSound(backGroundSound, 2, [this] {
    if (!backGroundSound) return;
    backGroundSound->Stop();
    backGroundSound->clip = nullptr;
  }));
}

void SoundManager::UpdateSoundBG() {
  if (musicEnable)
    PlayBackgroundSound(listMusicMainMenu);
  else
    StopMusicSound();
}

void SoundManager::UpdateVolume() {
  // Resets the volume to 0.7 whatever it was, then copies it to the music source.
  volSound = 0.7f;
  SoundBackground();
}

void SoundManager::SoundBackground() {
  SetVolume(backGroundSound, volSound);
}

void SoundManager::StartFadeInBGM() {
  StartRoutine(FadeInAudioSource(backGroundSound, volSound));
}

void SoundManager::StartFadeOutBGM() {
  StartRoutine(FadeOutAudioSource(backGroundSound, 0.2f));
}

// The fades advance by game time, so they hold still while time is frozen.
engine::Routine SoundManager::FadeOutAudioSource(Source source, float vol) {
  float half = fadeDuration * 0.5f;
  float t = 0;
  while (t < half) {
    // Starts from volSound, not from the source's present volume. With volSound 0.7, vol 0.2 and
    // half the time gone, this gives 0.7 + 0.5 * (0.2 - 0.7) = 0.45.
    SetVolume(source, volSound + Clamp01(t / half) * (vol - volSound));
    t += GameDelta();
    co_await engine::NextFrame();
  }
  // The last pass of the loop still has t below half, so the exact target is set here. A zero
  // fadeDuration skips the loop, and with it the division, and lands here directly.
  SetVolume(source, vol);
}

engine::Routine SoundManager::FadeInAudioSource(Source source, float vol) {
  float half = fadeDuration * 0.5f;
  float t = 0;
  SetVolume(source, 0.1f);
  while (t < half) {
    // Climbs from 0.1 rather than from silence: for vol 0.7, half the time gives 0.6 * 0.5 + 0.1 =
    // 0.4.
    SetVolume(source, (vol - 0.1f) * Clamp01(t / half) + 0.1f);
    t += GameDelta();
    co_await engine::NextFrame();
  }
  SetVolume(source, vol);
}

engine::Routine SoundManager::IEFadeInSound(Source source, float duration,
                                            std::function<void()> callback) {
  // One half goes down to silence and the other back up, so the duration of 2 used by
  // StopMusicSound means one second each way.
  float half = duration * 0.5f;
  float t = 0;
  while (t < half) {
    t += GameDelta();
    SetVolume(source, volSound * (1 - Clamp01(t / half)));
    co_await engine::NextFrame();
  }
  SetVolume(source, 0);
  // Runs at volume 0, so stopping the source here makes no audible cut. The climb that follows
  // leaves the source at normal volume for the next clip.
  if (callback) callback();
  t = 0;
  while (t < half) {
    t += GameDelta();
    SetVolume(source, Clamp01(t / half) * volSound);
    co_await engine::NextFrame();
  }
  SetVolume(source, 0.7f);
}

engine::Routine SoundManager::CheckWhenSoundFxFinish(Clip clip) {
  if (clip)
    co_await engine::WaitForSeconds(clip->Length());
  else
    co_await engine::NextFrame();
  // Sets the music to 0.1 and raises it to full volume once the voice line is over.
  StartRoutine(FadeInAudioSource(backGroundSound, volSound));
}

engine::Routine SoundManager::PlaySoundDelayIE(float timeDelay, Clip audio) {
  co_await engine::WaitForSeconds(timeDelay);
  // The effect switch is read after the wait, so turning effects off in the meantime silences a
  // delayed sound.
  PlayAudioClip(audio);
}
