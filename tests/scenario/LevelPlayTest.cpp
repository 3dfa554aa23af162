/*
 * Plays real levels on a headless engine by injecting pointer events, then checks what the level,
 * the character, the hints and the reported play events say. A test starts a level, runs past its
 * opening freeze, draws with the pointer helpers and steps frames until the outcome or a limit is
 * reached. Stroke results are read from the recorded events, and a hold on the game from the time
 * scale. Tests that loop over cases restart the engine and load the scene again for each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/PlayDriver.h"
#include "engine/resources/Template.h"
#include "audio/SoundManager.h"
#include "character/Charactor.h"
#include "hints/Hint.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/SectionSettings.h"
#include "lines/Line.h"
#include "lines/LineNode.h"
#include "scenario/PlayFixture.h"

namespace {

using engine::Vector2;

class LevelPlay : public test::PlayFixture {
 protected:
  // Past the level's own freeze a moment after it starts.
  void StartFrozen(int level) {
    // An ASSERT inside this helper leaves only the helper, so if the level does not freeze the
    // failure is recorded but the calling test goes on.
    Start(level);
    engine->RunSeconds(0.3);
    ASSERT_TRUE(Frozen());
  }
  Charactor& Character() { return *Level()->charactor; }
  Vector2 RootVelocity() { return Character().RootRigidbody()->Velocity(); }
  // Press at the first point, a drag frame at each point, release at the last.
  void Path(const std::vector<Vector2>& path) {
    using Kind = engine::InputEvent::Kind;
    // The loop begins at the press point again, so a path of two points takes four frames: press,
    // move to the first, move to the second, release.
    Input().InjectWorldPointer(Kind::PointerDown, path.front());
    engine->Frame();
    for (Vector2 p : path) {
      Input().InjectWorldPointer(Kind::PointerMove, p);
      engine->Frame();
    }
    Input().InjectWorldPointer(Kind::PointerUp, path.back());
    engine->Frame();
  }
  std::string LastStrokeResult() {
    // Takes the newest event, so earlier strokes do not matter; with none recorded the result is
    // empty, which matches no expected outcome.
    auto strokes = events.Named("stroke");
    return strokes.empty() ? "" : test::EventList::Get<std::string>(*strokes.back(), "result");
  }
};

TEST_F(LevelPlay, AHorizontalStrokeBuildsASpringyLineAndLetsTheCharacterGo) {
  StartFrozen(1);
  Stroke({-2, -1}, {1.5f, -1});
  EXPECT_EQ(LastStrokeResult(), "line");
  ASSERT_EQ(Level()->lines.size(), 1u);
  // 3.5 units with the template's 0.25 spacing.
  EXPECT_EQ(Level()->lines[0]->lineNodes.size(), 15u);
  // The event has to agree with the line: 3.5 / 0.25 gives 14 segments, and one more node closes
  // the far end, hence 15.
  auto created = events.Named("line_created");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(test::EventList::Get<int>(*created[0], "nodes"), 15);
  EXPECT_FALSE(Frozen());
  engine->RunSeconds(0.2);
  EXPECT_LT(RootVelocity().y, -0.5f);  // released: it falls
}

TEST_F(LevelPlay, ATapMakesNothingAndKeepsTimeFrozen) {
  StartFrozen(1);
  // Both ends are the same point, so the three drag frames never take the pointer away from the
  // press.
  Stroke({0, -2}, {0, -2}, 3);
  EXPECT_EQ(LastStrokeResult(), "tap");
  EXPECT_TRUE(Level()->lines.empty());
  EXPECT_TRUE(Frozen());
  engine->RunSeconds(0.5);
  EXPECT_EQ(RootVelocity(), (Vector2{0, 0}));
  // A tap the window delivers within one frame, then a stroke judged on its
  // own press point: its line lies where its preview was, end to end.
  using Kind = engine::InputEvent::Kind;
  // No frame runs between press and release. A press point left over at (2, -3) would shift the
  // next line, which the distance checks below would catch.
  Input().InjectWorldPointer(Kind::PointerDown, {2, -3});
  Input().InjectWorldPointer(Kind::PointerUp, {2, -3});
  engine->RunSeconds(0.1);
  Stroke({-2, -1}, {1.5f, -1});
  EXPECT_EQ(LastStrokeResult(), "line");
  ASSERT_EQ(Level()->lines.size(), 1u);
  const Line& line = *Level()->lines[0];
  // World units per screen pixel, as an orthographic camera sees twice its size from top to
  // bottom. A size of 5 on 1000 pixels would give 0.01.
  const float pixel = 2 * engine::Camera::Main()->OrthographicSize() / engine->ScreenHeight();
  auto at = [](const LineNode& node) { return node.GetTransform().Position().XY(); };
  // The nodes run from the release to the press, so the front one lies where the stroke ended.
  EXPECT_LT(Vector2::Distance(at(*line.lineNodes.front()), {1.5f, -1}), pixel);
  EXPECT_LT(Vector2::Distance(at(*line.lineNodes.back()), {-2, -1}), pixel);
}

// Only a stroke whose end once got more than 1.0 from its press has two ends;
// anything else ends like a tap.
TEST_F(LevelPlay, StrokesAreJudgedByTheirEndsAndThePressPoint) {
  // In the first case the ends are about 4 units apart, yet it is a tap because it starts on a
  // block. In the last the pointer reaches 1.5 and comes back to 0.8: the stroke counts and lets
  // time go, but its ends are too close for a line.
  struct Case {
    std::vector<Vector2> path;
    const char* result;
    bool frozenAfter;
  };
  for (const Case& c : {Case{{{1.4f, -1.6f}, {-2, 0.5f}}, "tap", true},  // pressed on the block
                        Case{{{0, 2}, {1.0f, 2}}, "tap", true},          // exactly 1.0: too short
                        Case{{{0, 2}, {1.01f, 2}}, "line", false},
                        Case{{{0, 2}, {1.5f, 2}, {0.8f, 2}}, "too_short", false}}) {
    // After a restart SetUp has to be called by hand, since it loads the main scene in which the
    // level is started.
    engine.Restart();
    SetUp();
    StartFrozen(2);
    Path(c.path);
    EXPECT_EQ(LastStrokeResult(), c.result);
    EXPECT_EQ(Level()->lines.size(), std::string(c.result) == "line" ? 1u : 0u) << c.result;
    EXPECT_EQ(Frozen(), c.frozenAfter) << c.result;
  }
}

// Each release plays the valid or the invalid sound, told apart by leaving one
// of the two clips out (a missing clip is logged). A line that cannot be built
// is refused like a blocked stroke but keeps the hero on hold.
TEST_F(LevelPlay, EachReleasePlaysTheSoundOfItsOutcome) {
  enum class Sound { Valid, Invalid, None };
  struct Case {
    std::vector<Vector2> path;
    bool unbuildable;
    const char* result;
    Sound sound;
    bool frozenAfter;
  };
  // A line template with a ropeSegLen of 0, from which no line can be built; the unbuildable case
  // puts it in place of the level's own.
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path());
  std::ofstream(dir.Path() / "Line.json") << R"({"name": "Line", "components": [
      {"type": "LineRenderer"}, {"type": "Line", "lineRenderer": {"ref": ""}, "ropeSegLen": 0}]})";
  for (const Case& c : {Case{{{0, 2}, {2, 2}}, false, "line", Sound::Valid, false},
                        Case{{{0, 2}, {1.5f, 2}, {0.8f, 2}}, false, "too_short", Sound::Invalid, false},
                        Case{{{0, 2}, {0, 2}}, false, "tap", Sound::None, true},
                        Case{{{0, 2}, {2, 2}}, true, "unbuilt", Sound::Invalid, true}}) {
    // A valid release logs a missing clip in the first run and not in the second, an invalid one
    // the other way round, and a tap in neither.
    for (bool validMissing : {true, false}) {
      engine.Restart();
      SetUp();
      // The list outlives the restart and line_created events are counted below, so those of the
      // previous run have to go.
      events.events.clear();
      StartFrozen(2);
      SoundManager& sound = *SoundManager::instance;
      (validMissing ? sound.validSound : sound.invalidSound) = nullptr;
      if (c.unbuildable)
        Level()->lineTemplate = engine::Template::LoadFromFile(dir.Path() / "Line.json",
                                                               "Line/Broken", engine->GetResources());
      int before = engine.CountLogged("Quillon Debug: Missing audio fx");
      Path(c.path);
      Sound missing = validMissing ? Sound::Valid : Sound::Invalid;
      EXPECT_EQ(engine.CountLogged("Quillon Debug: Missing audio fx") - before,
                c.sound == missing ? 1 : 0)
          << c.result << (validMissing ? " without the valid clip" : " without the invalid clip");
      EXPECT_EQ(LastStrokeResult(), c.result);
      EXPECT_EQ(Frozen(), c.frozenAfter) << c.result;
      EXPECT_EQ(events.Named("line_created").size(), std::string(c.result) == "line" ? 1u : 0u);
      // A refused line leaves the hero's body kinematic, so physics does not move it, and after
      // one more frame the level has no child named Line.
      if (c.unbuildable) {
        EXPECT_TRUE(Level()->lines.empty());
        EXPECT_TRUE(Level()->charactor->RootRigidbody()->IsKinematic());
        engine->Frame();
        EXPECT_EQ(Level()->Owner().GetTransform().Find("Line"), nullptr);  // nothing left over
      }
    }
  }
}

// The HUD's button row sits over the level: a press there is the button's.
TEST_F(LevelPlay, APressOverTheHudStartsNoStroke) {
  StartFrozen(1);
  using Kind = engine::InputEvent::Kind;
  // The level-select button, top left, in screen pixels (y up).
  Vector2 button{65.0f / 540 * engine->ScreenWidth(), (1 - 70.0f / 960) * engine->ScreenHeight()};
  // A screen point is injected here, not a world point, because the button's place is a share of
  // the screen: 65/540 from the left and 70/960 down from the top, taken from 1 as y runs upward.
  Input().InjectPointer(Kind::PointerDown, button);
  engine->Frame();
  EXPECT_FALSE(Level()->isTouchPressed);
  Input().InjectPointer(Kind::PointerMove, button - Vector2{0, 600});
  engine->Frame();
  Input().InjectPointer(Kind::PointerUp, button - Vector2{0, 600});
  engine->Frame();
  EXPECT_TRUE(events.Named("stroke").empty());
  EXPECT_TRUE(Level()->lines.empty());
}

TEST_F(LevelPlay, WinHidesAtOnceLoseHidesASecondLaterAndTheLossCounterFollows) {
  for (bool win : {true, false}) {
    engine.Restart();
    SetUp();
    // The counter belongs to one level: with two losses noted for level 3, starting level 1 has to
    // bring it to 0.
    SectionSettings::SetLoseAtLvX(3);  // another level's losses
    SectionSettings::SetCountLoseAtLvX(2);
    StartFrozen(1);
    EXPECT_EQ(SectionSettings::CountLoseAtLvX(), 0) << "counted afresh on another level";
    engine::GameObject* onWin = engine->CreateGameObject("OnWin", &Level()->Owner());
    engine::GameObject* onLose = engine->CreateGameObject("OnLose", &Level()->Owner());
    Level()->winHides = {onWin};
    Level()->loseHides = {onLose};
    if (win) {
      // The losses are now on this same level, so the 0 below comes from the win and not from a
      // change of level.
      SectionSettings::SetLoseAtLvX(1);
      SectionSettings::SetCountLoseAtLvX(3);
      GameController::instance->DoWin();
      EXPECT_FALSE(onWin->ActiveSelf());
      EXPECT_EQ(SectionSettings::CountLoseAtLvX(), 0) << "a win ends the run of losses";
    } else {
      GameController::instance->DoLose(false);
      EXPECT_EQ(SectionSettings::LoseAtLvX(), 1);
      EXPECT_EQ(SectionSettings::CountLoseAtLvX(), 1);
      engine->RunSeconds(0.9);
      EXPECT_TRUE(onLose->ActiveSelf());
      engine->RunSeconds(0.2);
      EXPECT_FALSE(onLose->ActiveSelf());
    }
    EXPECT_EQ(onWin->ActiveSelf(), !win);
    // Runs past the one-second delay, so a win that also set off the hiding for a loss would show
    // by now.
    engine->RunSeconds(1.2);
    EXPECT_EQ(onLose->ActiveSelf(), win);
  }
}

TEST_F(LevelPlay, ADragAcrossAForbiddenBlockKeepsTheLastValidEnd) {
  StartFrozen(2);
  using Kind = engine::InputEvent::Kind;
  Input().InjectWorldPointer(Kind::PointerDown, {-2, 0.5f});
  engine->Frame();
  Input().InjectWorldPointer(Kind::PointerMove, {0, 0.5f});
  engine->Frame();
  Input().InjectWorldPointer(Kind::PointerMove, {1.4f, -1.6f});  // into the block
  engine->Frame();
  Input().InjectWorldPointer(Kind::PointerUp, {1.4f, -1.6f});
  engine->Frame();
  // A line is built although the release is on the block. Its startPos is the last valid end, (0,
  // 0.5), as a line starts at the release side of its stroke.
  ASSERT_EQ(Level()->lines.size(), 1u);
  // The ends come back through screen coordinates.
  EXPECT_NEAR(Level()->lines[0]->startPos.x, 0, 1e-4);
  EXPECT_NEAR(Level()->lines[0]->startPos.y, 0.5f, 1e-4);
}

TEST_F(LevelPlay, TheCharacterBouncesOnceWithTheImpulseOfTheSag) {
  StartFrozen(1);
  // Measured at the moment of the impulse, as the bounce rule sees it.
  struct Probe : PlayEvents::Recorder {
    ::Level* level;
    std::vector<std::pair<float, float>> bounces;  // impulse, sag
    // Runs inside the report of the bounce, so the sag is read at the moment the impulse is given.
    // The impulse must be the event's first field and a float, or std::get throws.
    void Record(const std::string& event, const PlayEvents::Fields& fields) override {
      if (event != "bounce") return;
      float sag = level->lines[0]->GetMaxDeformDist();
      bounces.emplace_back(std::get<float>(fields[0].second), sag);
    }
  } probe;
  probe.level = Level();
  PlayEvents::Attach attach(probe);
  Stroke({-2, -1}, {1.5f, -1});  // 5.5 units under the character
  // The wait is limited to 3 s, so a character that misses the line fails the test rather than
  // hanging it.
  double fallStart = engine->GetTime().RealTime();
  while (probe.bounces.empty() && engine->GetTime().RealTime() - fallStart < 3) engine->Frame();
  ASSERT_EQ(probe.bounces.size(), 1u);
  auto [impulse, sag] = probe.bounces[0];
  EXPECT_GT(sag, 0.3f);  // a visible sag
  // A sag of 0.5, for instance, has to give 2 * 0.5 + 2 = 3.
  EXPECT_NEAR(impulse, 2 * sag + 2, 1e-4f);
  engine->Frame();
  EXPECT_GT(RootVelocity().y, 1);  // thrown back up
  engine->RunSeconds(0.3);
  EXPECT_EQ(probe.bounces.size(), 1u);
}

TEST_F(LevelPlay, ASlowZoneFreezesTimeAndAdvancesTheHint) {
  StartFrozen(3);
  Level()->ShowHint();
  engine::GameObject* zone = Level()->Owner().GetTransform().Find("SlowZone")
                                 ? &Level()->Owner().GetTransform().Find("SlowZone")->Owner()
                                 : nullptr;
  ASSERT_NE(zone, nullptr);
  Stroke({-4.2f, -6}, {-0.8f, -6});
  EXPECT_FALSE(Frozen());
  double start = engine->GetTime().RealTime();
  while (!Frozen() && engine->GetTime().RealTime() - start < 3) engine->Frame();
  EXPECT_TRUE(Frozen());
  // The zone is inactive after its one use, and the hint has moved from step 0 to step 1, whose
  // object is now shown.
  EXPECT_FALSE(zone->ActiveSelf());
  EXPECT_EQ(Level()->currentHint, 1);
  EXPECT_TRUE(Level()->hints[1]->Owner().ActiveSelf());
}

TEST_F(LevelPlay, AShownHintStopsTimeForAStepDrawnWhileTheHeroFlies) {
  StartFrozen(191);  // its second step is drawn 2.3 s after the first line, with no slow zone
  ASSERT_EQ(Level()->hints.size(), 2u);
  float after = Level()->hints[1]->drawAfter;
  ASSERT_GT(after, 0);
  Level()->ShowHint();
  const engine::LineRenderer& first = *Level()->hints[0]->lineRenderer;
  Stroke(first.GetPosition(0).XY(), first.GetPosition(1).XY());
  ASSERT_FALSE(Frozen());
  // Game time stands still once frozen, so the reading after the loop is still the moment of the
  // stop. If no stop comes, the loop ends one second past the step's time.
  double released = engine->GetTime().GameTime();
  while (!Frozen() && engine->GetTime().GameTime() - released < after + 1) engine->Frame();
  EXPECT_TRUE(Frozen());
  EXPECT_NEAR(engine->GetTime().GameTime() - released, after, 0.05);
  EXPECT_EQ(Level()->currentHint, 1);
  EXPECT_TRUE(Level()->hints[1]->Owner().ActiveSelf());
}

TEST_F(LevelPlay, ATimedHintStepWaitsForNoStrokeDrawnBeforeItsMoment) {
  StartFrozen(191);
  Level()->ShowHint();
  const engine::LineRenderer& first = *Level()->hints[0]->lineRenderer;
  Stroke(first.GetPosition(0).XY(), first.GetPosition(1).XY());
  engine->RunSeconds(0.5);
  // The player draws on their own before the hint's moment: the hint does not stop time later.
  Stroke({3.5f, -4.6f}, {4.8f, -4.1f});
  // Together with the 0.5 s above this runs past the moment at which the hint would have stopped
  // time.
  engine->RunSeconds(Level()->hints[1]->drawAfter);
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(Level()->currentHint, 0);
}

TEST_F(LevelPlay, TouchingTheGoalWinsAfterItsDelay) {
  StartFrozen(1);
  Stroke({-3.2f, 1.2f}, {0.3f, 0.2f});
  // blockLevel is set at the touch and isWin only after the goal's delay, so two waits in a row
  // measure the time between them, each with its own limit.
  double start = engine->GetTime().RealTime();
  while (!Level()->blockLevel && engine->GetTime().RealTime() - start < 5) engine->Frame();
  ASSERT_TRUE(Level()->blockLevel);
  double touched = engine->GetTime().RealTime();
  while (!Level()->isWin && engine->GetTime().RealTime() - touched < 2) engine->Frame();
  EXPECT_TRUE(Level()->isWin);
  EXPECT_NEAR(engine->GetTime().RealTime() - touched, 0.5, 0.05);  // the goal's delay
  EXPECT_EQ(events.Named("win").size(), 1u);
  // Lines are put away at the touch.
  EXPECT_FALSE(Level()->lines[0]->Owner().ActiveSelf());
}

TEST_F(LevelPlay, ABounceWithoutClipsLogsTheMissingRopeSound) {
  StartFrozen(1);
  Stroke({-2, -1}, {1.5f, -1});
  engine->Frame();
  // The clips are emptied once the line exists and its sound method is called directly, so no
  // bounce has to be played out.
  SoundManager::instance->bingbongRopes.clear();
  Level()->lines[0]->PlayBingBongSound();
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error, "Quillon Debug: \nMissing rope fx"));
}

TEST_F(LevelPlay, CollectingEveryCoinOpensTheLid) {
  StartFrozen(4);
  engine::Transform* lid = Level()->Owner().GetTransform().Find("Lid");
  ASSERT_NE(lid, nullptr);
  app::AutoPlayer player;
  app::EventLog log(*engine, nullptr);
  PlayEvents::Attach attach(log);
  // The level started before the log was attached, so its load is reported here by hand.
  PlayEvents::LevelLoaded(4, 0, 0);
  for (int i = 0; i < 600 && !Level()->isWin; ++i) {
    player.BeforeFrame(*engine, log);
    engine->Frame();
  }
  EXPECT_TRUE(Level()->isWin);
  EXPECT_FALSE(lid->Owner().ActiveSelf());
}

}  // namespace
