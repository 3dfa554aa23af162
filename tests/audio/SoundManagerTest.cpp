/*
 * Drives the sound components inside a test engine whose time moves only by the frames a test
 * runs, and reads volumes, clips and play states between them. The fixture wires a SoundManager to
 * four speakers with flat clips of known length, so each fade and voice line can be checked at an
 * exact moment. Real time and game time are told apart by setting the time scale to 0 while frames
 * go on. Some tests read the WAV output instead, and the last one loads the manager from its
 * resource template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "audio/AudioSourceExtension.h"
#include "audio/ImpactPlayAudio.h"
#include "audio/LevelSound.h"
#include "audio/PlaySoundOnEnable.h"
#include "audio/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "support/AudioClips.h"
#include "support/TestEngine.h"
#include "ui/LosePopup.h"
#include "ui/WinPopup.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;

constexpr double kFrame = 1.0 / 60;

// The manager as the scene holds it: its own object with four speakers.
struct SoundManagerTest : ::testing::Test {
  test::TestEngine engine;
  GameObject* root = nullptr;
  SoundManager* manager = nullptr;
  AudioSource *effects = nullptr, *music = nullptr, *page = nullptr, *draw = nullptr;
  // Both dialog lists hold just this clip, so a random pick has one outcome and the line lasts 3
  // s.
  std::shared_ptr<engine::AudioClip> voiceLine = test::FlatClip(3);

  void SetUp() override { Build(); }

  // Runs again after engine.Restart(), so each pointer of the fixture is set anew for the new
  // objects.
  void Build() {
    root = engine->CreateGameObject("SoundManager");
    // Zero seconds stands for a speaker without a clip. playOnCreate is switched off so that
    // nothing sounds before a test asks for it.
    auto speaker = [&](const char* name, float seconds) {
      auto* source = engine->CreateGameObject(name, root)->AddComponent<AudioSource>();
      source->playOnCreate = false;
      source->clip = seconds > 0 ? test::FlatClip(seconds) : nullptr;
      return source;
    };
    effects = speaker("Effects", 0);
    music = speaker("Music", 0);
    music->loop = true;
    page = speaker("PageTurn", 0.4f);
    draw = speaker("Draw", 0.5f);
    // The speakers and lists are filled in before Frame(), so the manager has them on its first
    // frame.
    manager = root->AddComponent<SoundManager>();
    manager->audioSource = effects;
    manager->backGroundSound = music;
    manager->nextPageLevelAudioSource = page;
    manager->drawAudioSource = draw;
    manager->listMusicMainMenu = {test::FlatClip(10), test::FlatClip(11)};
    manager->listMusicGamePlay = {test::FlatClip(12)};
    manager->listDialogWin = {voiceLine};
    manager->listDialogLose = {voiceLine};
    engine->Frame();  // the manager's first frame
  }

  // Music playing at full volume, the fade of its start finished.
  void StartMusic() {
    manager->PlayBackgroundSound(manager->listMusicGamePlay);
    // One second outlasts the half second before a clip switch and the quarter second of fade-in
    // after it.
    engine->RunSeconds(1);
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(music->IsPlaying());
    ASSERT_FLOAT_EQ(music->volume, 0.7f);
  }
};

TEST_F(SoundManagerTest, SwitchesArePersistedAndReadBackByTheNextRun) {
  EXPECT_TRUE(manager->SoundEnable());
  EXPECT_TRUE(manager->MusicEnable());
  manager->SetSoundEnable(false);
  manager->SetMusicEnable(false);
  // The default of -1 would show up if the key had never been written, so 0 proves that the switch
  // was stored.
  EXPECT_EQ(engine->Prefs().GetInt("SoundKey", -1), 0);
  EXPECT_EQ(engine->Prefs().GetInt("MusicKey", -1), 0);

  engine.Restart();
  Build();
  EXPECT_FALSE(manager->SoundEnable());
  EXPECT_FALSE(manager->MusicEnable());
  // Only the music is switched back on, which shows that the two switches are stored independently
  // of each other.
  manager->SetMusicEnable(true);
  engine.Restart();
  Build();
  EXPECT_FALSE(manager->SoundEnable());
  EXPECT_TRUE(manager->MusicEnable());
}

TEST_F(SoundManagerTest, TheFirstManagerStaysAndALaterOneIsRemoved) {
  GameObject* second = engine->CreateGameObject("Another");
  second->AddComponent<SoundManager>();
  engine->Frame();
  EXPECT_EQ(SoundManager::instance.get(), manager);
  // The later manager goes together with its object: the first manager's root is the only one
  // left.
  EXPECT_TRUE(engine->Roots().size() == 1 && engine->Roots()[0].get() == root);
  EXPECT_FLOAT_EQ(manager->volSound, 0.7f);
}

TEST_F(SoundManagerTest, MusicSwitchesClipAfterHalfASecondOfRealTimeWithFadesOnGameTime) {
  StartMusic();
  auto before = music->clip;
  // Game time is frozen before the switch is asked for, so whatever still moves runs on real time.
  engine->GetTime().SetTimeScale(0);
  manager->PlayBackgroundSound(manager->listMusicMainMenu);
  engine->Frame();
  float frozen = music->volume;
  // With the frame before it this makes 29 frames, one short of half a second.
  engine->RunFrames(28);
  EXPECT_EQ(music->clip, before);
  EXPECT_FLOAT_EQ(music->volume, frozen);  // the fade-out stands still while time is frozen
  EXPECT_GT(frozen, 0.6f);
  // The 30th frame completes 30 / 60 = 0.5 s and brings the new clip.
  engine->Frame();
  EXPECT_NE(music->clip, before);
  EXPECT_TRUE(music->clip == manager->listMusicMainMenu[0] ||
              music->clip == manager->listMusicMainMenu[1]);
  EXPECT_FLOAT_EQ(music->volume, 0.1f);  // the fade-in starts, then waits for game time
  engine->RunSeconds(2);
  EXPECT_FLOAT_EQ(music->volume, 0.1f);
  engine->GetTime().SetTimeScale(1);
  // The fade-in lasts a quarter second of game time; the two extra frames cover its start and end.
  engine->RunSeconds(0.25 + 2 * kFrame);
  EXPECT_FLOAT_EQ(music->volume, 0.7f);
}

TEST_F(SoundManagerTest, WinVoiceLineDipsTheMusicAndBringsItBackAfterTheLine) {
  StartMusic();
  double start = engine->GetTime().GameTime();
  manager->StartFadeOutBGM();
  manager->PlayWin();
  EXPECT_TRUE(effects->IsPlaying());

  std::vector<std::pair<double, float>> volumes;  // game time after the start, music volume
  while (engine->GetTime().GameTime() - start < 3.5) {
    // Thirty entries are 0.5 s of game time, inside the stretch where the music is held low. The
    // frozen frames add no entry and the next one makes the size 31, so this happens once.
    if (volumes.size() == 30) {  // half a second of frozen time changes nothing
      engine->GetTime().SetTimeScale(0);
      float frozen = music->volume;
      engine->RunSeconds(0.5);
      EXPECT_FLOAT_EQ(music->volume, frozen);
      engine->GetTime().SetTimeScale(1);
    }
    engine->Frame();
    volumes.emplace_back(engine->GetTime().GameTime() - start, music->volume);
  }
  float previous = 0.7f;
  // The expected course is a fall from 0.7 to 0.2 in 0.25 s, a hold until the 3 s voice line ends,
  // a drop to 0.1, and a rise back to 0.7 by 3.25 s. The 1e-6 absorbs rounding in the summed frame
  // times. The frame right after 3.25 s is left unchecked, as it may fall on either side of the
  // fade's end.
  for (auto [t, volume] : volumes) {
    SCOPED_TRACE(testing::Message() << "at " << t << " s");
    if (t < 0.25 - 1e-6) {
      EXPECT_LT(volume, previous);
      EXPECT_GT(volume, 0.2f);
    } else if (t < 0.25 + kFrame) {
      EXPECT_FLOAT_EQ(volume, 0.2f);
    } else if (t < 3 - 1e-6) {
      EXPECT_FLOAT_EQ(volume, 0.2f);
    } else if (t < 3 + kFrame - 1e-6) {
      EXPECT_FLOAT_EQ(volume, 0.1f);  // the line has ended: the fade-in jumps in at 0.1
    } else if (t < 3.25 - 1e-6) {
      EXPECT_GT(volume, previous);
    } else if (t > 3.25 + kFrame) {
      EXPECT_FLOAT_EQ(volume, 0.7f);
    }
    // The rising and falling stretches are compared frame by frame, so each must move strictly in
    // its direction.
    previous = volume;
  }
}

TEST_F(SoundManagerTest, TheWinAndLosePopupsDuckTheMusicUnderTheirVoiceLine) {
  for (bool win : {true, false}) {
    // Called in each round, because the dip is measured from music at its full 0.7.
    StartMusic();
    GameObject* object = engine->CreateGameObject(win ? "WinPopup" : "LosePopup");
    // Hidden first, so that OnOpen() itself has to show the popup.
    object->SetActive(false);
    if (win)
      object->AddComponent<WinPopup>()->OnOpen();
    else
      object->AddComponent<LosePopup>()->OnOpen();
    EXPECT_TRUE(object->ActiveSelf());
    engine->RunSeconds(0.5);
    EXPECT_NEAR(music->volume, 0.2f, 1e-4f) << win;
    EXPECT_TRUE(effects->IsPlaying()) << win;  // the voice line
    // Together with the half second above this is 3.5 s, past the 3.25 s at which the music is
    // back.
    engine->RunSeconds(3);
    EXPECT_NEAR(music->volume, 0.7f, 1e-4f) << win;
    engine->Destroy(object);
  }
}

TEST_F(SoundManagerTest, StopTwiceCancelsTheFirstStopFade) {
  StartMusic();
  manager->StopMusicSound();
  // Halfway through the one-second fade from 0.7 the volume is 0.35.
  engine->RunSeconds(0.5);
  EXPECT_NEAR(music->volume, 0.35f, 0.02f);
  manager->StopMusicSound();
  // Now 1.4 s after the first call, when its fade would have stopped the source, but only 0.9 s
  // into the second. The next 0.2 s carry the second fade past its end.
  engine->RunSeconds(0.9);  // past the first fade's stop: it was cancelled
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_LT(music->volume, 0.1f);
  engine->RunSeconds(0.2);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(music->clip);
  engine->RunSeconds(1);
  EXPECT_FLOAT_EQ(music->volume, 0.7f);  // the silent source is raised again
}

TEST_F(SoundManagerTest, WithSoundOffEffectsAndLevelSoundsAreSilentWhileMusicGoesOn) {
  StartMusic();
  auto* level = engine->CreateGameObject("Level");
  auto* levelSpeaker = level->AddComponent<AudioSource>();
  auto* levelSound = level->AddComponent<LevelSound>();
  levelSound->winSound = test::FlatClip(1);
  // Gives LevelSound its first frame before it is used.
  engine->Frame();

  manager->SetSoundEnable(false);
  manager->PlayAudioClip(test::FlatClip(1));
  manager->PlayRandomAudioClip(manager->listDialogWin);
  manager->PlayDraw();
  manager->PlayNextPageLevel();
  manager->PlayWin();
  manager->PlayAudioClip(nullptr);  // not even the missing-clip line
  levelSound->PlayWinSound();
  levelSound->PlaySound(nullptr);
  engine->RunSeconds(0.5);
  EXPECT_FALSE(effects->IsPlaying());
  EXPECT_FALSE(draw->IsPlaying());
  EXPECT_FALSE(page->IsPlaying());
  EXPECT_FALSE(levelSpeaker->IsPlaying());
  EXPECT_TRUE(engine.Lines().empty());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.7f);

  // The same PlayWinSound() call now plays, so the silence before came from the switch and not
  // from a missing clip or speaker.
  manager->SetSoundEnable(true);
  levelSound->PlayWinSound();
  EXPECT_TRUE(levelSpeaker->IsPlaying());
  EXPECT_EQ(levelSpeaker->clip, levelSound->winSound);
}

TEST_F(SoundManagerTest, WithMusicOffNothingStartsAndSwitchingOnStartsMainMenuMusic) {
  manager->SetMusicEnable(false);
  manager->PlayBackgroundSound(manager->listMusicGamePlay);
  engine->RunSeconds(1);
  EXPECT_FALSE(music->IsPlaying());
  // The request is dropped, not merely muted: the source does not even receive a clip.
  EXPECT_FALSE(music->clip);

  manager->SetMusicEnable(true);
  // The stored switch is set first, and UpdateSoundBG() then acts on it: it starts main menu music
  // when on and stops the music when off.
  manager->UpdateSoundBG();
  engine->RunSeconds(1);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->clip == manager->listMusicMainMenu[0] ||
              music->clip == manager->listMusicMainMenu[1]);

  manager->SetMusicEnable(false);
  manager->UpdateSoundBG();
  // Slightly more than the one second that the stop fade takes.
  engine->RunSeconds(1.1);
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundManagerTest, AnEmptyMusicListLeavesTheMusicSilent) {
  StartMusic();
  manager->PlayBackgroundSound({});
  engine->RunSeconds(1);
  // The old music fades out, and with no clip to follow there is no fade-in to raise the volume
  // again.
  EXPECT_FLOAT_EQ(music->volume, 0.0f);
}

TEST_F(SoundManagerTest, DrawingSoundIsNotRestartedWhileItPlays) {
  for (int frame = 0; frame < 20; ++frame) {
    manager->PlayDraw();
    engine->Frame();
  }
  // If each call restarted the clip, the position would stay near one frame instead of reaching 20
  // / 60 = 0.333 s.
  EXPECT_NEAR(draw->Time(), 20 * kFrame, 1e-3);
  // 0.333 + 0.3 s is beyond the clip's 0.5 s, so it has ended and the next call may start it
  // again.
  engine->RunSeconds(0.3);
  EXPECT_FALSE(draw->IsPlaying());
  manager->PlayDraw();
  EXPECT_TRUE(draw->IsPlaying());
}

TEST_F(SoundManagerTest, OneShotsPlayAtTheEffectVolumeAndDelayedOnesWaitForGameTime) {
  test::TempDir dir;
  // Recording begins before the clip is played, so the first frame of the file already holds it.
  ASSERT_TRUE(engine->Service<engine::Audio>().WriteTo(dir.Path() / "fx.wav"));
  auto clip = test::FlatClip(1, 0.5f);
  manager->PlayAudioClip(clip);
  engine->Frame();
  std::vector<float> wav = test::ReadWav(dir.Path() / "fx.wav");
  ASSERT_FALSE(wav.empty());
  // One frame is 44100 / 60 = 735 sample pairs, so index 100 lies within it. The clip's level 0.5
  // times the effect volume 0.7 gives 0.35.
  EXPECT_NEAR(wav[100], 0.5f * 0.7f, 1e-3);

  engine->RunSeconds(1.1);
  ASSERT_FALSE(effects->IsPlaying());
  // The two frozen seconds do not count towards the delay of 1 s. After 0.9 s of game time it is
  // still waiting; after 0.9 + 0.15 = 1.05 s it has played.
  manager->PlaySoundDelay(1, clip);
  engine->GetTime().SetTimeScale(0);
  engine->RunSeconds(2);
  EXPECT_FALSE(effects->IsPlaying());
  engine->GetTime().SetTimeScale(1);
  engine->RunSeconds(0.9);
  EXPECT_FALSE(effects->IsPlaying());
  engine->RunSeconds(0.15);
  EXPECT_TRUE(effects->IsPlaying());
}

TEST_F(SoundManagerTest, MissingClipsAreLoggedAndNothingPlays) {
  StartMusic();
  manager->PlayAudioClip(nullptr);
  manager->PlayRandomAudioClip({});
  manager->listDialogLose = {};
  manager->StartFadeOutBGM();
  manager->PlayLose();
  engine->RunSeconds(4);
  // One line each for the null clip, the empty list and the lose sound without a voice line.
  EXPECT_EQ(engine.CountLogged("Quillon Debug: Missing audio fx"), 3);
  EXPECT_TRUE(engine.Logged(LogLevel::Info, "Quillon Debug: Missing audio fx"));
  EXPECT_FALSE(effects->IsPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.2f);  // no voice line, so no return
}

TEST_F(SoundManagerTest, MissingLevelClipsAreLoggedWithTheLevelNumber) {
  // The level is chosen before the GameController is created, and its number must appear in each
  // message.
  SectionSettings::SetCurrentLevel(7);
  engine->CreateGameObject("GameController")->AddComponent<GameController>();
  auto* level = engine->CreateGameObject("Level");
  auto* speaker = level->AddComponent<AudioSource>();
  auto* levelSound = level->AddComponent<LevelSound>();
  engine->Frame();
  EXPECT_EQ(LevelSound::instance.get(), levelSound);
  struct Case {
    void (*play)(LevelSound&);
    const char* line;
  } cases[] = {
      {[](LevelSound& s) { s.PlayWinSound(); }, "Quillon Debug: \nMissing win audioClip at lv7"},
      {[](LevelSound& s) { s.PlayLoseDefaultSound(); },
       "Quillon Debug: \nMissing loseSoundDefault audioClip at lv7"},
      {[](LevelSound& s) { s.PlaySound(nullptr); }, "Quillon Debug: \nMissing audioClip at lv7"},
  };
  for (const Case& c : cases) {
    c.play(*levelSound);
    EXPECT_TRUE(engine.Logged(LogLevel::Error, c.line)) << c.line;
  }
  EXPECT_FALSE(speaker->IsPlaying());
}

TEST_F(SoundManagerTest, ShownObjectsPlayTheirSounds) {
  auto* popup = engine->CreateGameObject("Popup");
  // Built while hidden, so adding the components plays nothing and the first SetActive(true) is
  // what starts the sounds.
  popup->SetActive(false);
  auto* impact = popup->AddComponent<ImpactPlayAudio>();
  impact->soundPlay = test::FlatClip(0.5f);
  auto* own = popup->AddComponent<PlaySoundOnEnable>();
  auto* speaker = popup->AddComponent<AudioSource>();  // after its player: still waits for it
  speaker->clip = test::FlatClip(0.5f);
  // Set apart from 0.7 so that the check below can see the volume being replaced.
  speaker->volume = 1;
  (void)own;
  popup->SetActive(true);
  EXPECT_TRUE(effects->IsPlaying());
  EXPECT_TRUE(speaker->IsPlaying());
  EXPECT_FLOAT_EQ(speaker->volume, 0.7f);
  // Lets both half-second clips run out, so a speaker playing later was started by the second
  // showing.
  engine->RunSeconds(1);
  popup->SetActive(false);
  popup->SetActive(true);  // shown again: played again
  EXPECT_TRUE(speaker->IsPlaying());
}

TEST_F(SoundManagerTest, MusicIsHeardInAHeadlessWavOnceItPlays) {
  test::TempDir dir;
  ASSERT_TRUE(engine->Service<engine::Audio>().WriteTo(dir.Path() / "music.wav"));
  manager->listMusicMainMenu = {
      engine->GetResources().Load<engine::AudioClip>("Sounds/Music/MainMenu1")};
  ASSERT_TRUE(manager->listMusicMainMenu[0]);
  engine->RunSeconds(0.5);
  manager->PlayBackgroundSound(manager->listMusicMainMenu);
  engine->RunSeconds(2.5);

  std::vector<float> wav = test::ReadWav(dir.Path() / "music.wav");
  // 0.5 s of silence and 2.5 s after the request make 3 s, with two samples per moment.
  ASSERT_EQ(wav.size(), 2u * 44100 * 3);
  auto rmsDb = [&](double from, double to) {
    double sum = 0;
    // Doubled only after rounding down, so that both bounds are even and no sample pair is split.
    size_t a = size_t(from * 44100) * 2, b = size_t(to * 44100) * 2;
    for (size_t i = a; i < b; ++i) sum += double(wav[i]) * wav[i];
    // The small addend keeps log10 finite: pure silence comes out as -200 dB.
    return 10 * std::log10(sum / (b - a) + 1e-20);
  };
  // The music is asked for at 0.5 s and its clip starts half a second later, at 1 s. By 1.5 s the
  // fade-in is over too.
  EXPECT_LT(rmsDb(0, 0.9), -120);  // nothing before the music starts
  EXPECT_GT(rmsDb(1.5, 3), -30);
}

TEST(AudioSourceExtensionTest, RemainingTimeFollowsPitchAndPosition) {
  test::TestEngine engine;
  auto* source = engine->CreateGameObject("s")->AddComponent<AudioSource>();
  source->clip = test::FlatClip(1);
  struct Case {
    float pitch;
    float remaining;
  } cases[] = {{1, 0.75f}, {2, 0.25f}, {-1, 0.75f}};
  // A quarter second into the 1 s clip, pitch 1 has 0.75 s left. Pitch 2 has played half of it and
  // needs 0.25 s for the rest. Pitch -1 runs backwards from the end and has 0.75 s to go to the
  // start.
  for (const Case& c : cases) {
    source->pitch = c.pitch;
    source->Play();
    engine->RunSeconds(0.25);
    EXPECT_EQ(AudioSourceExtension::IsReversePitch(*source), c.pitch < 0);
    EXPECT_NEAR(AudioSourceExtension::GetClipRemainingTime(*source), c.remaining, 0.02f)
        << "pitch " << c.pitch;
  }
}

TEST(SoundManagerTemplate, EveryClipListAndSpeakerIsSetAndMusicStarts) {
  test::TestEngine engine;
  auto scene = engine->GetResources().Load<engine::Template>("Scene/SoundManager");
  ASSERT_TRUE(scene);
  auto* manager = engine::Instantiate<SoundManager>(*scene);
  ASSERT_TRUE(manager);
  // The message is evaluated only when the check fails, so Lines()[0] exists whenever it is read.
  EXPECT_TRUE(engine.Lines().empty()) << engine.Lines()[0].message;
  for (const auto* list :
       {&manager->listMusicGamePlay, &manager->listMusicMainMenu, &manager->listMusicSelectLevel,
        &manager->listDialogWin, &manager->listDialogLose, &manager->bingbongRopes}) {
    // Two clips at least, so that a random pick has a choice.
    EXPECT_GE(list->size(), 2u);
    for (const auto& clip : *list) EXPECT_TRUE(clip);
  }
  for (const auto* clip :
       {&manager->hintButton, &manager->mainButton, &manager->backButton, &manager->playButton,
        &manager->itemButton, &manager->sellectLevel, &manager->openSetting, &manager->closeSetting,
        &manager->openPopup, &manager->closePopup, &manager->btnGetReward, &manager->collectItem,
        &manager->falling, &manager->celebrate, &manager->validSound, &manager->invalidSound})
    EXPECT_TRUE(*clip);
  // Fatal, because the lines below go through these pointers.
  ASSERT_TRUE(manager->audioSource && manager->backGroundSound &&
              manager->nextPageLevelAudioSource && manager->drawAudioSource);
  EXPECT_TRUE(manager->drawAudioSource->clip && manager->nextPageLevelAudioSource->clip);

  engine->Frame();
  manager->PlayBackgroundSound(manager->listMusicMainMenu);
  engine->RunSeconds(1);
  EXPECT_TRUE(manager->backGroundSound->IsPlaying());
  EXPECT_TRUE(manager->backGroundSound->loop);
  EXPECT_FLOAT_EQ(manager->backGroundSound->volume, 0.7f);
}

}  // namespace
