/*
 * Runs the real main scene and checks the game controller's progress rules: first-run set-up,
 * level loading, wins, losses, giving up and screen aspect. Most tests prepare the stored settings
 * first, start the scene for a frame, then call the controller and compare its fields, the UI and
 * the saved preferences. The store outlives an engine restart, which lets a test play a second
 * run. Popups and fades finish after a delay, so those tests advance the clock before looking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/SectionSettings.h"
#include "support/TestEngine.h"
#include "ui/GamePlay.h"
#include "ui/LosePopup.h"
#include "ui/WinPopup.h"
#include "ui/UIController.h"

namespace {

// The real main scene, started for one frame.
struct GameControllerTest : ::testing::Test {
  test::TestEngine engine;

  void StartGame() {
    // A fatal assertion leaves only this function, not the test that called it.
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    engine->Frame();
    ASSERT_TRUE(GameController::instance);
    ASSERT_TRUE(UIController::instance);
  }
  GameController& Game() { return *GameController::instance; }
  UIController& Ui() { return *UIController::instance; }
  engine::Preferences& Prefs() { return engine->Prefs(); }
  // Levels are numbered from 1 but stored from 0, so level 12 is read from LevelStatusKey11. The
  // tests expect 1 for Lock, 2 for Processing, 3 for Pass and 4 for UnlockByAds.
  int StoredState(int level) { return Prefs().GetInt("LevelStatusKey" + std::to_string(level - 1)); }
  // A later run: the first open is over.
  void StartAsReturningPlayer() {
    // Written before the scene starts, so that start-up already finds the first open done.
    SectionSettings::SetFirstOpen(false);
    StartGame();
  }
};

// A store that holds progress but lost its first-open key (an older version, a hand edit).
TEST_F(GameControllerTest, FirstOpenSetUpNeverOverwritesAStoredLevelState) {
  // LevelData takes the zero-based index: 0 to 10 are levels 1 to 11, 11 is level 12 and 40 is
  // level 41. The levels with no stored state are the ones set-up may lock.
  for (int id = 0; id < 11; ++id) LevelData(id).SetState(LevelState::Pass);
  LevelData(11).SetState(LevelState::Processing);
  LevelData(40).SetState(LevelState::UnlockByAds);
  SectionSettings::SetLastLevel(12);
  StartGame();
  for (int level = 1; level <= 11; ++level) EXPECT_EQ(StoredState(level), 3) << level;
  EXPECT_EQ(StoredState(12), 2);
  EXPECT_EQ(StoredState(41), 4);
  EXPECT_EQ(StoredState(13), 1);
  EXPECT_EQ(StoredState(200), 1);
}

TEST_F(GameControllerTest, FirstRunLocksEveryLevelButTheFirstAndPlaysIt) {
  // Switched on beforehand, so the check below proves that starting the game switches it off.
  engine->Service<engine::Input>().SetMultiTouchEnabled(true);
  StartGame();
  for (int level = 2; level <= 200; ++level) ASSERT_EQ(StoredState(level), 1) << level;
  EXPECT_EQ(StoredState(1), 2);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
  EXPECT_FALSE(SectionSettings::FirstOpen());
  ASSERT_TRUE(Game().currentLevel);
  EXPECT_EQ(Game().currentLevelID, 1);
  EXPECT_EQ(Game().currentState, GameController::State::Play);
  EXPECT_EQ(Ui().gamePlay->levelName->text, "Level 1");
  EXPECT_FALSE(Ui().hintObj->ActiveSelf());
  EXPECT_FALSE(Ui().gamePlay->btnSkip->ActiveSelf());
  EXPECT_TRUE(Ui().skipObj->ActiveSelf());
  EXPECT_TRUE(Game().currentLevel->isShowingHint());
  EXPECT_FALSE(engine->Service<engine::Input>().MultiTouchEnabled());  // one touch only

  // A second run keeps the stored states.
  LevelData(0).SetState(LevelState::Pass);
  // The first run left level 1 as Processing. Storing Pass before the restart shows that the
  // second start does not reset it.
  engine.Restart();
  StartGame();
  EXPECT_EQ(StoredState(1), 3);
}

TEST_F(GameControllerTest, LoadLevelClampsTheNumberAndSetsTheHud) {
  StartAsReturningPlayer();
  struct Case {
    int asked, loaded;
  };
  for (Case c : {Case{0, 1}, Case{-5, 1}, Case{201, 200}, Case{3, 3}}) {
    Game().LoadLevel(c.asked);
    // Lets the frame finish the old level's removal, so that after four loads the parent holds one
    // child.
    engine->Frame();
    EXPECT_EQ(Game().currentLevelID, c.loaded);
    EXPECT_EQ(Ui().gamePlay->levelName->text, "Level " + std::to_string(c.loaded));
    ASSERT_TRUE(Game().currentLevelObject);
    EXPECT_EQ(Game().currentLevelObject->Name(), "Level_" + std::to_string(c.loaded));
  }
  // Level 3 has no hand tutorial and shows hint and help.
  EXPECT_FALSE(Game().currentLevel->isShowingHint());
  EXPECT_TRUE(Ui().hintObj->ActiveSelf());
  EXPECT_TRUE(Ui().helpObj->ActiveSelf());
  // Only one level is ever loaded.
  EXPECT_EQ(Game().levelParent->ChildCount(), 1);
}

TEST_F(GameControllerTest, NextLevelDataFollowsTheProgressTable) {
  StartAsReturningPlayer();
  // Sets the number by hand instead of loading the level, so just the progress table is exercised.
  auto finish = [&](int level) {
    Game().currentLevelID = level;
    Game().NextLevelData();
  };
  // The frontier level.
  SectionSettings::SetLastLevel(5);
  // The array is zero-based, so this is level 6. Locking it first makes its change to Processing
  // visible when level 5 is finished.
  Game().levels[5].SetState(LevelState::Lock);
  finish(5);
  EXPECT_EQ(StoredState(5), 3);
  EXPECT_EQ(StoredState(6), 2);
  EXPECT_EQ(SectionSettings::LastLevel(), 6);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 6);

  // A level opened by an ad ahead of its turn changes nothing but the current level.
  Game().levels[8].SetState(LevelState::UnlockByAds);
  finish(9);
  EXPECT_EQ(StoredState(9), 4);
  EXPECT_EQ(SectionSettings::LastLevel(), 6);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 6);
  EXPECT_EQ(Game().currentLevelID, 6);

  // An earlier level: only an ad-opened follower becomes Processing.
  Game().levels[3].SetState(LevelState::UnlockByAds);
  finish(3);
  EXPECT_EQ(StoredState(4), 2);
  EXPECT_EQ(SectionSettings::LastLevel(), 6);
  EXPECT_EQ(Game().currentLevelID, 4);

  // The last level as the frontier.
  SectionSettings::SetLastLevel(200);
  finish(200);
  EXPECT_EQ(StoredState(200), 3);
  EXPECT_EQ(SectionSettings::LastLevel(), 200);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 200);
}

TEST_F(GameControllerTest, ALevelEndsOnceAndTheWinOpensItsPopupAfterTheDelay) {
  StartAsReturningPlayer();
  Game().LoadLevel(3);
  engine->Frame();
  Level& level = *Game().currentLevel;
  Game().DoWin();
  EXPECT_EQ(Game().currentState, GameController::State::Menu);
  EXPECT_TRUE(level.isWin);
  // The win has already ended the level, so a second win and a late loss must both be ignored.
  Game().DoWin();
  Game().DoLose(false);
  EXPECT_FALSE(level.isLose);

  // Looks at 0.9 and then at 1.1 seconds in all, on either side of the popup's delay.
  engine->RunSeconds(0.9);
  EXPECT_FALSE(Ui().winPopup->Owner().ActiveSelf());
  engine->RunSeconds(0.2);
  EXPECT_TRUE(Ui().winPopup->Owner().ActiveSelf());
  EXPECT_FALSE(Ui().losePopup->Owner().ActiveSelf());
}

TEST_F(GameControllerTest, LossesCountUpAndTheFifthInARowPassesTheLevel) {
  StartAsReturningPlayer();
  SectionSettings::SetLastLevel(7);
  for (int loss = 1; loss <= 4; ++loss) {
    // A level can end only once, so each loss needs a fresh load.
    Game().LoadLevel(7);
    engine->Frame();
    Game().DoLose(false);
    EXPECT_EQ(SectionSettings::CountLoseAtLvX(), loss);
    engine->RunSeconds(1.1);
    EXPECT_TRUE(Ui().losePopup->Owner().ActiveSelf());
    // Hidden again, so the next round's check cannot pass on the popup left from this one.
    Ui().losePopup->Owner().SetActive(false);
  }
  EXPECT_EQ(SectionSettings::LoseAtLvX(), 7);
  Game().LoadLevel(7);
  engine->Frame();
  // With four losses counted, this one stores level 7 as passed and moves the frontier to 8. The
  // next level loads instead of the lose popup.
  Game().DoLose(false);
  EXPECT_EQ(StoredState(7), 3);
  EXPECT_EQ(SectionSettings::LastLevel(), 8);
  engine->RunSeconds(1.5);
  EXPECT_FALSE(Ui().losePopup->Owner().ActiveSelf());
  EXPECT_EQ(Game().currentLevelID, 8);
  EXPECT_EQ(Game().currentLevelObject->Name(), "Level_8");
}

// R reloads whatever the level's state; during the give-up fade the fade's
// follow-up belongs to the level R destroyed and must not run.
TEST_F(GameControllerTest, RReloadsTheLevelEvenDuringTheGiveUpFade) {
  StartAsReturningPlayer();
  SectionSettings::SetLastLevel(7);
  Game().LoadLevel(7);
  engine->Frame();
  Game().DoWin();  // blocked levels still reload
  // The reference turns false when its object is destroyed, which is how the test sees that the
  // reload replaced the level.
  engine::Ref<engine::GameObject> won = Game().currentLevelObject;
  // The press and the release each get a frame, so a second call counts as a new key press.
  auto pressR = [&] {
    engine->Service<engine::Input>().InjectKey(SDLK_r, true);
    engine->Frame();
    engine->Service<engine::Input>().InjectKey(SDLK_r, false);
    engine->Frame();
  };
  pressR();
  EXPECT_FALSE(won);
  ASSERT_TRUE(Game().currentLevel);
  EXPECT_EQ(Game().currentLevelID, 7);
  EXPECT_TRUE(Game().currentLevel->isNotFinished());

  SectionSettings::SetLoseAtLvX(7);
  // Four losses on level 7 are written straight to the store, so a single call reaches the fifth.
  SectionSettings::SetCountLoseAtLvX(4);
  Game().DoLose(false);  // the fifth loss: the give-up fade starts
  EXPECT_EQ(Game().currentLevelID, 8);
  engine->RunSeconds(0.2);
  pressR();
  // Level 8 as loaded by the key press. If the fade's follow-up still ran, it would load the level
  // again and this reference would turn false or differ from the current one.
  engine::Ref<engine::GameObject> reloaded = Game().currentLevelObject;
  ASSERT_TRUE(reloaded);
  engine->RunSeconds(1.5);
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(Game().currentLevelObject, reloaded);
  EXPECT_EQ(Game().currentLevelID, 8);
}

TEST_F(GameControllerTest, GivingUpOnTheLastLevelsLoadsARandomEarlierOne) {
  StartAsReturningPlayer();
  SectionSettings::SetLastLevel(199);
  SectionSettings::SetLoseAtLvX(199);
  SectionSettings::SetCountLoseAtLvX(4);
  Game().LoadLevel(199);
  engine->Frame();
  Game().DoLose(false);
  engine->RunSeconds(1);
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error, "checkoutSelect"));
  // The pick is random, so only its range, 30 to 199, can be checked, and that the stored current
  // level agrees with it.
  EXPECT_GE(Game().currentLevelID, 30);
  EXPECT_LT(Game().currentLevelID, 200);
  EXPECT_EQ(SectionSettings::CurrentLevel(), Game().currentLevelID);
  EXPECT_EQ(StoredState(199), 3);
}

TEST_F(GameControllerTest, AspectMovesTheButtonRowAndPicksTheScalerMatch) {
  struct Case {
    int width, height;
    float rise;
    float match;  // -1: left as it was before the start
  };
  // A value neither branch of the rule writes, so that a write shows.
  constexpr float kUntouched = 0.3f;
  // Width over height is 0.5625, 0.46 and 0.5. The widest gets match 1, the narrowest match 0 and
  // a rise of 100, and at 0.5 the scaler is left alone.
  for (Case c : {Case{1080, 1920, 50, 1}, Case{460, 1000, 100, 0}, Case{1000, 2000, 50, -1}}) {
    engine.Restart();
    engine->SetScreenSize(c.width, c.height);
    SectionSettings::SetFirstOpen(false);
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    ASSERT_TRUE(GameController::instance);
    // Set after the scene has loaded but before its first frame, in which the controller applies
    // its rule. Set any later, it would hide what the controller wrote.
    Game().canvasScaler->matchWidthOrHeight = kUntouched;
    Game().captureCanvasScaler->matchWidthOrHeight = kUntouched;
    engine->Frame();
    EXPECT_FLOAT_EQ(Ui().layoutGroup->GetTransform().LocalPosition().y, c.rise) << c.width;
    float expected = c.match < 0 ? kUntouched : c.match;
    EXPECT_FLOAT_EQ(Game().canvasScaler->matchWidthOrHeight, expected) << c.width;
    EXPECT_FLOAT_EQ(Game().captureCanvasScaler->matchWidthOrHeight, expected) << c.width;
  }
}

TEST(GameControllerStart, ACorruptStoreIsMovedAsideAndTheGameStartsAfresh) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path());
  // The unreadable store has to be in place before the engine is constructed on this folder.
  std::ofstream(dir.Path() / "prefs.db", std::ios::binary) << std::string(4096, 'x');
  test::TestEngine engine(dir.Path());
  EXPECT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
  engine->Frame();
  ASSERT_FALSE(engine.Lines().empty());
  EXPECT_EQ(engine.Lines().front().level, engine::LogLevel::Error);
  EXPECT_NE(engine.Lines().front().message.find("moved it to"), std::string::npos);
  // Level 1 is Processing, as after a first run, so the replacement store works and was set up
  // anew.
  EXPECT_EQ(engine->Prefs().GetInt("LevelStatusKey0"), 2);
  int asideFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    if (entry.path().filename().string().rfind("prefs.db.broken", 0) == 0) ++asideFiles;
  EXPECT_EQ(asideFiles, 1);
}

TEST(GameControllerRound, RoundsHalfToEven) {
  struct Case {
    float value;
    int digits;
    float rounded;
  };
  // 0.125 at two digits is exactly 12.5 hundredths and goes to the even 12; 2.5 goes to 2 and 3.5
  // to 4. Values that are no tie, such as 0.5625 and -0.567, go to the nearest.
  for (Case c : {Case{0.5625f, 2, 0.56f}, Case{0.125f, 2, 0.12f}, Case{0.465f, 2, 0.46f},
                 Case{0.475f, 2, 0.48f}, Case{2.5f, 0, 2.0f}, Case{3.5f, 0, 4.0f},
                 Case{-2.5f, 0, -2.0f}, Case{-0.567f, 2, -0.57f}}) {
    EXPECT_FLOAT_EQ(GameController::Round(c.value, c.digits), c.rounded) << c.value;
  }
}

}  // namespace
