/*
 * Drives the menu, HUD, rewarded ads and network notice of the real main scene by calling click
 * handlers directly and then stepping the engine through simulated time. Start prepares network
 * files, the reward bridge and the first-run flag before loading the scene, and PlayLevel goes
 * from the menu into a level without the fade. The accessors read the scene's singletons anew on
 * each call, so they must follow Start. Waits are chosen to fall just before or after a timed
 * effect ends, so a changed duration can fail a test whose logic is intact.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/SoundManager.h"
#include "character/Charactor.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/Network.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/SectionSettings.h"
#include "level_objects/ShowHide.h"
#include "level_objects/Target.h"
#include "lines/LineDrawer.h"
#include "services/Bridge.h"
#include "support/RewardBridge.h"
#include "support/TestEngine.h"
#include "ui/GamePlay.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

namespace {

using engine::LogLevel;

using RewardingBridge = test::RewardBridge;

// Kernel files of a machine whose only way out is eth0.
struct FakeNetwork {
  test::TempDir dir;
  // Opening the stream truncates the file, so a second call replaces the old text. The temporary
  // stream closes at the end of its statement, which puts the text on disk before the next engine
  // frame can read it.
  void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((dir.Path() / file).parent_path());
    std::ofstream(dir.Path() / file) << text;
  }
  // Both states keep the same route to eth0 and the same flags. Going offline changes operstate
  // alone, so the tests cover a link that drops while its route is still listed.
  void SetOnline(bool online) {
    Write("proc/net/route",
          "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n"
          "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    Write("sys/class/net/eth0/flags", "0x1003\n");
    Write("sys/class/net/eth0/operstate", online ? "up\n" : "down\n");
  }
};

// The real main scene, started by a returning player unless a test says otherwise.
struct ScreenControllerTest : ::testing::Test {
  test::TestEngine engine;
  FakeNetwork network;
  RewardingBridge* bridge = nullptr;

  // The order matters: the fake files and system root are in place before the scene loads, and the
  // bridge exists before the scene can bring its own. The last assertion confirms that the test's
  // bridge became the instance, since the ad tests read its counters.
  void Start(bool firstRun = false) {
    network.SetOnline(true);
    engine->Service<engine::Network>().SetSystemRoot(network.dir.Path());
    engine::GameObject* rewards = engine->CreateGameObject("Rewards");
    engine->KeepAcrossScenes(rewards);  // registered before the scene's own bridge
    bridge = rewards->AddComponent<RewardingBridge>();
    // Passing true stores nothing, so whatever flag is already saved decides. That lets a test
    // call Start(true) again after a restart and still get a returning player.
    if (!firstRun) SectionSettings::SetFirstOpen(false);
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    engine->Frame();
    ASSERT_EQ(Bridge::Instance(), bridge);
  }
  UIController& Ui() { return *UIController::instance; }
  GameController& Game() { return *GameController::instance; }
  GamePlay& Hud() { return *Ui().gamePlay; }
  bool MenuShown() { return Ui().menuObj->ActiveSelf(); }
  bool ListShown() { return Ui().listLevel->container->ActiveSelf(); }
  float TimeScale() { return engine->GetTime().TimeScale(); }
  engine::GameObject* LevelObject() { return Game().currentLevelObject.get(); }
  // Takes the direct way into a level, with no cover fade to wait for. The closing frame lets the
  // new level run once before a test looks at it, while its opening freeze is still on.
  void PlayLevel(int level) {
    Ui().HideMainMenu();
    Game().LoadLevel(level);
    Hud().OnOpen();
    engine->Frame();
  }
};

TEST_F(ScreenControllerTest, FirstRunGoesStraightIntoPlayAndTheNextRunShowsTheMenu) {
  Start(true);
  EXPECT_FALSE(MenuShown());
  EXPECT_TRUE(Hud().Owner().ActiveSelf());
  EXPECT_EQ(Ui().currentState, UIController::State::Play);
  ASSERT_TRUE(Game().currentLevel);
  EXPECT_EQ(Game().currentLevelID, 1);
  EXPECT_FALSE(SectionSettings::FirstOpen());

  // The restart keeps stored settings but drops the running scene, so Start has to build the
  // bridge and load the scene again.
  engine.Restart();
  Start(true);  // the stored flag now says otherwise
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(Hud().Owner().ActiveSelf());
  EXPECT_EQ(Ui().currentState, UIController::State::None);
  EXPECT_FALSE(Game().currentLevel);
}

TEST_F(ScreenControllerTest, AStartOnTheLastLevelOpensTheLevelSelect) {
  // With both the reached and the chosen level at 200, the scene must open the list in place of
  // the menu.
  SectionSettings::SetLastLevel(200);
  SectionSettings::SetCurrentLevel(200);
  Start();
  EXPECT_TRUE(ListShown());
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(Ui().currentState, UIController::State::None);
}

TEST_F(ScreenControllerTest, PlayFadesIntoTheHighestReachedLevel) {
  // The two stored levels differ on purpose: loading level 2 would show that Play followed the
  // earlier choice and not the progress.
  SectionSettings::SetLastLevel(5);
  SectionSettings::SetCurrentLevel(2);  // chosen earlier in the level select
  Start();
  engine::UiImage& cover = *Ui().fadeScreen;
  Ui().OnPlayButtonClick();
  EXPECT_TRUE(cover.Owner().ActiveSelf());
  // Starting from 0 means that a negative alpha alone can lower this value, which is how the dip
  // of the easing is caught.
  float lowest = 0;
  // The two second limit ends the loop if the level never loads, so a broken fade fails the checks
  // below and does not hang. Leaving right after the loading frame also keeps the cover's alpha as
  // it was at the change.
  while (!Game().currentLevel && engine->GetTime().RealTime() < 2) {
    EXPECT_TRUE(MenuShown()) << "the menu stays until the screen is covered";
    lowest = std::min(lowest, cover.color.a);
    engine->Frame();
  }
  EXPECT_LT(lowest, 0) << "in-back easing first dips below the start";
  EXPECT_NEAR(cover.color.a, 1, 0.05f) << "the change happens under full cover";
  EXPECT_EQ(Game().currentLevelID, 5);
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(Ui().currentState, UIController::State::Play);
  engine->RunSeconds(0.6);
  EXPECT_FALSE(cover.Owner().ActiveSelf()) << "uncovered and put away";
}

TEST_F(ScreenControllerTest, TheSettingsGroupTogglesOncePerHalfSecond) {
  Start();
  std::vector<engine::Transform*> buttons;
  for (auto& button : Ui().listSettingButton) buttons.push_back(button.get());
  ASSERT_EQ(buttons.size(), 3u);
  // The first click starts showing the group at 0 s and the second comes at 0.2 s. By 0.6 s the
  // group is fully shown, whereas an accepted second click would have turned it back towards
  // hidden.
  Ui().OnSettingButtonClick();
  engine->RunSeconds(0.2);
  Ui().OnSettingButtonClick();  // ignored: the group is still animating
  engine->RunSeconds(0.4);
  EXPECT_TRUE(Ui().settingGroupShowing);
  for (auto* button : buttons) EXPECT_NEAR(button->LocalScale().x, 1, 1e-3);

  Ui().OnSettingButtonClick();
  engine->RunSeconds(0.6);
  EXPECT_FALSE(Ui().settingGroupShowing);
  for (auto* button : buttons) EXPECT_NEAR(button->LocalScale().x, 0, 1e-3);

  Ui().OnSettingButtonClick();
  engine->RunSeconds(0.6);
  // No frame runs between the reset and the checks, so the scales must drop to exactly 0 within
  // the call, without an animation.
  Ui().ResetZoomSetting();
  EXPECT_FALSE(Ui().settingGroupShowing);
  EXPECT_FALSE(Ui().isPlaySettingAnim);
  for (auto* button : buttons) EXPECT_EQ(button->LocalScale().x, 0);
}

TEST_F(ScreenControllerTest, MusicAndSoundButtonsStoreTheirSwitchAndChangeTheirFace) {
  Start();
  SoundManager& sound = *SoundManager::instance;
  engine->RunSeconds(1);
  ASSERT_TRUE(sound.backGroundSound->IsPlaying());

  Ui().OnMusicButtonClick();
  engine->RunSeconds(2.5);  // the music fades out over two seconds
  EXPECT_FALSE(SectionSettings::MusicEnable());
  EXPECT_FALSE(sound.backGroundSound->IsPlaying());
  EXPECT_EQ(Ui().musicImage->sprite, Ui().musicDisableSprite);
  EXPECT_EQ(Ui().soundImage->sprite, Ui().soundEnableSprite);

  Ui().OnMusicButtonClick();
  engine->RunSeconds(1);
  EXPECT_TRUE(SectionSettings::MusicEnable());
  EXPECT_TRUE(sound.backGroundSound->IsPlaying());
  // Either end of the menu list is accepted, so the test does not depend on which track was
  // picked.
  EXPECT_TRUE(sound.listMusicMainMenu.front() == sound.backGroundSound->clip ||
              sound.listMusicMainMenu.back() == sound.backGroundSound->clip);
  EXPECT_EQ(Ui().musicImage->sprite, Ui().musicEnableSprite);

  // The two switches are independent: turning sound off must leave the music setting and its
  // button face alone.
  Ui().OnSoundButtonClick();
  EXPECT_FALSE(SectionSettings::SoundEnable());
  EXPECT_FALSE(sound.SoundEnable());
  EXPECT_TRUE(sound.MusicEnable());
  EXPECT_EQ(Ui().soundImage->sprite, Ui().soundDisableSprite);
  EXPECT_EQ(Ui().musicImage->sprite, Ui().musicEnableSprite);
}

TEST_F(ScreenControllerTest, HudSelectLevelWorksOnlyWhileTheLevelIsInPlay) {
  Start();
  PlayLevel(4);
  Game().currentLevel->isLose = true;  // the lose sequence runs
  Hud().OnClickSelectLevel();
  // An accepted click finishes its change within this same 1.2 s further down, so an unchanged
  // screen here means that the click was dropped and not merely slow.
  engine->RunSeconds(1.2);
  EXPECT_TRUE(Game().currentLevel) << "ignored after the level is lost";
  EXPECT_FALSE(ListShown());

  Game().currentLevel->isLose = false;
  Charactor& hero = *Game().currentLevel->charactor;
  // The body is released first so that the later kinematic check can pass only through the click.
  // The watchedVideo flag is set for the same reason.
  hero.SetKinematic(false);  // falling after a line
  Hud().watchedVideo = true;
  Hud().OnClickSelectLevel();
  EXPECT_FALSE(Hud().watchedVideo);
  EXPECT_TRUE(hero.RootRigidbody()->IsKinematic()) << "held still during the fade";
  engine->RunSeconds(1.2);
  EXPECT_FALSE(Game().currentLevel);
  EXPECT_TRUE(ListShown());
  EXPECT_FALSE(Hud().Owner().ActiveSelf());
  EXPECT_EQ(Ui().currentState, UIController::State::None);
}

TEST_F(ScreenControllerTest, AHintRewardReloadsTheLevelOnceAndHelpThenKeepsIt) {
  Start();
  PlayLevel(4);
  engine::GameObject* first = LevelObject();
  Hud().OnClickWatchHintVideo();
  engine->Frame();
  engine::GameObject* hinted = LevelObject();
  EXPECT_NE(hinted, first) << "the hint starts on a fresh copy";
  EXPECT_TRUE(Game().currentLevel->isShowingHint());
  EXPECT_TRUE(Hud().watchedVideo);

  ASSERT_TRUE(Ui().helpObj->ActiveSelf());
  // Since watchedVideo is already true from the hint, this reward must not load another copy,
  // which would throw away the hint being shown.
  Hud().OnClickWatchHelpVideo();
  engine->Frame();
  EXPECT_EQ(LevelObject(), hinted) << "help after a hint keeps the level";
  // One frame and 0.1 s make about 0.12 s, still short of the 0.2 s delay; another 0.15 s brings
  // it to about 0.27 s. The delay runs out although the time scale is 0.
  engine->RunSeconds(0.1);
  EXPECT_TRUE(Ui().helpObj->ActiveSelf());
  engine->RunSeconds(0.15);
  EXPECT_FALSE(Ui().helpObj->ActiveSelf()) << "hidden 0.2 s after the reward";
  EXPECT_EQ(TimeScale(), 0) << "the level stays frozen until the next line";

  // A replay loads the level anew and clears the flag; the next hint reloads again.
  Game().LoadLevel(4);
  Hud().watchedVideo = false;
  engine->Frame();
  engine::GameObject* replayed = LevelObject();
  Hud().OnClickWatchHintVideo();
  engine->Frame();
  EXPECT_NE(LevelObject(), replayed);
}

TEST_F(ScreenControllerTest, AnUnpaidAdLeavesTheLevelFrozenAndUnchanged) {
  Start();
  PlayLevel(4);
  // The bridge still counts each request but grants no reward, so asked rises while the game must
  // stay as it was.
  bridge->pays = false;
  engine::GameObject* level = LevelObject();
  for (auto click : {&GamePlay::OnClickWatchHintVideo, &GamePlay::OnClickWatchHelpVideo,
                     &GamePlay::OnClickSkipLevel}) {
    (Hud().*click)();
    // Half a second is longer than the 0.2 s after which a paid help reward hides the help object,
    // so a wrongly granted reward would show up here.
    engine->RunSeconds(0.5);
    EXPECT_EQ(LevelObject(), level);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_FALSE(Hud().watchedVideo);
    EXPECT_TRUE(Ui().helpObj->ActiveSelf());
  }
  EXPECT_EQ(bridge->asked, 3);
}

TEST_F(ScreenControllerTest, ASkipRewardWinsTheLevelAndOpensTheWinPopup) {
  Start();
  PlayLevel(4);
  engine->RunSeconds(0.3);  // past the level's own freeze at its start
  Level& level = *Game().currentLevel;
  ASSERT_TRUE(level.targetWin && level.targetWin->showHidePose);
  const ShowHide& pose = *level.targetWin->showHidePose;
  ASSERT_FALSE(pose.objShows.empty());
  // The pose objects must start hidden, or finding them active after the skip would prove nothing.
  for (const auto& shown : pose.objShows) ASSERT_FALSE(shown->ActiveSelf());
  // The checks after this click run before another frame, so reward, win state, pose and time
  // scale must all change within the call. The popup alone is given time to appear.
  Hud().OnClickSkipLevel();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(level.isWin);
  for (const auto& shown : pose.objShows) EXPECT_TRUE(shown->ActiveSelf()) << "the win pose";
  EXPECT_FALSE(level.lineDrawer->Owner().ActiveSelf()) << "lines put away";
  EXPECT_EQ(Game().currentState, GameController::State::Menu);
  engine->RunSeconds(3);
  EXPECT_TRUE(Ui().winPopup->Owner().ActiveSelf());

  // The count is taken after the paid skip, so an unchanged value means that neither later click
  // reached the bridge.
  int asked = bridge->asked;
  Hud().OnClickSkipLevel();  // the level is over: ignored
  Hud().OnClickShopBnt();
  EXPECT_EQ(bridge->asked, asked);
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(ScreenControllerTest, TheNoInternetNoticeFollowsTheNetworkWithinASecond) {
  Start();
  // Slightly over a second gives the periodic check time to run once while online, so the silence
  // is a result and not just a lack of polling.
  engine->RunSeconds(1.1);
  EXPECT_FALSE(Ui().noInternetPopup->ActiveSelf());
  EXPECT_EQ(engine.CountLogged("No internet connection"), 0);

  network.SetOnline(false);
  engine->RunSeconds(1.0);
  EXPECT_TRUE(Ui().noInternetPopup->ActiveSelf());
  EXPECT_TRUE(engine.Logged(LogLevel::Info, "No internet connection"));
  // Three seconds offline span several checks, yet the count stays at 1 because the message
  // belongs to the change and not to each check.
  engine->RunSeconds(2.0);
  EXPECT_EQ(engine.CountLogged("No internet connection"), 1) << "logged when it changes";

  network.SetOnline(true);
  engine->RunSeconds(1.0);
  EXPECT_FALSE(Ui().noInternetPopup->ActiveSelf());
  network.SetOnline(false);
  engine->RunSeconds(1.0);
  EXPECT_EQ(engine.CountLogged("No internet connection"), 2) << "lost again";
}

TEST_F(ScreenControllerTest, TheDimPanelFadesInAndOutOnItsOwnTimings) {
  Start();
  engine::UiImage& panel = *Ui().panelPopup;
  Ui().FadeInPanel();
  EXPECT_TRUE(panel.Owner().ActiveSelf());
  EXPECT_EQ(panel.color.a, 0) << "the first frame shows nothing";
  // At 0.1 s the fade must be partway. By 0.25 s it has ended on exactly 190/255, about 0.745, so
  // the panel dims the screen without hiding it.
  engine->RunSeconds(0.1);
  EXPECT_GT(panel.color.a, 0.2f);
  EXPECT_LT(panel.color.a, 0.6f);
  engine->RunSeconds(0.15);
  EXPECT_FLOAT_EQ(panel.color.a, 190.0f / 255.0f);

  Ui().FadeOutPanel();
  // The panel must stay active while it is still fading, as deactivating it at once would cut the
  // fade short. It is put away by 0.25 s.
  engine->RunSeconds(0.1);
  EXPECT_TRUE(panel.Owner().ActiveSelf());
  EXPECT_LT(panel.color.a, 190.0f / 255.0f);
  engine->RunSeconds(0.15);
  EXPECT_FALSE(panel.Owner().ActiveSelf());
}

}  // namespace
