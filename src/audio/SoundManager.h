#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

// The audio singleton: every interface and game clip, the music lists, one-shot
// effects at a common volume, music with short fades, the dip under the win and
// lose voice lines, and the two persisted switches.
class SoundManager : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  using ClipList = std::vector<Clip>;
  using Source = engine::Ref<engine::AudioSource>;

  static engine::Ref<SoundManager> instance;

  // Editor-set, every field up to the effect volume.
  ClipList listMusicGamePlay;
  ClipList listMusicMainMenu;
  ClipList listMusicSelectLevel;
  ClipList listDialogWin;
  ClipList listDialogLose;  // voice lines of the win and lose popups
  Source audioSource;       // plays every one-shot effect
  Source backGroundSound;   // the music
  Source nextPageLevelAudioSource;
  Source drawAudioSource;
  Clip hintButton, mainButton, backButton, playButton, itemButton, sellectLevel, openSetting,
      closeSetting, openPopup, closePopup, btnGetReward;
  Clip collectItem, falling, celebrate, validSound, invalidSound;
  ClipList bingbongRopes;

  // The effect volume and the music's full volume.
  float volSound = 0.7f;

  static void Describe(engine::FieldList<SoundManager>& f);

  bool SoundEnable() const { return soundEnable; }
  void SetSoundEnable(bool value);
  bool MusicEnable() const { return musicEnable; }
  void SetMusicEnable(bool value);

  void PlayAudioClip(const Clip& audio);
  void PlayDraw();
  void PlayNextPageLevel();
  void PlayRandomAudioClip(const ClipList& listAudioClip);
  void PlayWin();
  void PlayLose();
  void PlaySoundDelay(float timeDelay, Clip audio);

  void PlayBackgroundSound(const ClipList& listBg);
  void StopMusicSound();
  void UpdateSoundBG();
  void UpdateVolume();
  void SoundBackground();
  void StartFadeInBGM();
  void StartFadeOutBGM();

  // Ads leave the sound as it is.
  void MuteSoundWhenAdsOpen() {}
  void PlaySoundWhenAdsClose() {}

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void PlayDialog(const ClipList& list);
  static void SetVolume(const Source& source, float value);

  engine::Routine FadeOutAudioSource(Source source, float vol);
  engine::Routine FadeInAudioSource(Source source, float vol);
  engine::Routine IEFadeInSound(Source source, float duration, std::function<void()> callback);
  engine::Routine CheckWhenSoundFxFinish(Clip clip);
  engine::Routine PlaySoundDelayIE(float timeDelay, Clip audio);

  bool soundEnable = true;
  bool musicEnable = true;
  float fadeDuration = 0.5f;
  engine::RoutineHandle coFadeBackgroundSound;
};
