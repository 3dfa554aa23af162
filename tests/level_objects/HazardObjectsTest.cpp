/*
 * Drives hazards and moving parts through time: a sweeping camera, a pendulum, a switch, a boxing
 * glove, a platform and a ready-made line. The fixture supplies a level already in play, and each
 * test puts its object there from a template or by adding the component. It then advances the
 * engine or calls the trigger handler directly. Several tests set the time scale to zero to pin
 * which clock a part runs on, so moving a part from real time to game time, or back, fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level_objects/BoxingGloves.h"
#include "level_objects/FeatureSwich.h"
#include "level_objects/LevelStage.h"
#include "level_objects/MoveObject.h"
#include "level_objects/Pendulum.h"
#include "level_objects/TrapCamera.h"
#include "lines/CreateLineOnStart.h"
#include "lines/Line.h"

namespace {

using engine::Vector2;

struct HazardObjectsTest : ::testing::Test {
  test::LevelStage stage;
  // Refers into stage, so stage must stay declared before it.
  engine::Engine& engine = *stage.engine;

  // Past the bare level's own freeze at its start, with game time running.
  HazardObjectsTest() {
    engine.RunSeconds(0.3);
    stage.level->StopFreezeTime();
  }

  engine::GameObject* FromTemplate(const char* name) {
    auto source = engine.GetResources().Load<engine::Template>(name);
    EXPECT_TRUE(source) << name;
    // A gtest ASSERT cannot be used in a function that returns a value, so a missing template
    // yields null and the callers assert on it.
    return source ? engine::Instantiate(*source, &stage.level->Owner()) : nullptr;
  }
  // A collider on an object with the given tag, as a body part would touch.
  engine::Collider2D& Toucher(const char* tag, bool trigger = false) {
    engine::GameObject* part = stage.Object("Part");
    part->SetTag(tag);
    auto* collider = part->AddComponent<engine::CircleCollider2D>();
    collider->SetIsTrigger(trigger);
    return *collider;
  }
  void Freeze() { engine.GetTime().SetTimeScale(0); }
};

TEST_F(HazardObjectsTest, TheCameraSweepsBetweenItsAnglesOnGameTimeAfterItsDelay) {
  engine::GameObject* view = stage.Object("View");
  auto* camera = stage.Object("Camera")->AddComponent<TrapCamera>();
  camera->View = view;
  Freeze();  // the start delay runs on real time, the sweep on game time
  // The delay is over after 0.25 s of real time, so the camera counts as moving, yet its angle
  // stays 0 while game time stands still.
  engine.RunSeconds(0.25);
  EXPECT_TRUE(camera->IsMove());
  EXPECT_FLOAT_EQ(view->GetTransform().LocalRotation(), 0);
  engine.GetTime().SetTimeScale(1);
  int frames = 0;
  // The cap on frames keeps the loop finite if the camera never reaches its limit.
  while (camera->IsUp() && frames < 10) {
    engine.Frame();
    ++frames;
  }
  // 0.2 / 5 is 0.04 s, or 2.4 frames at 60 per second, so three frames should do and five leave
  // some slack.
  EXPECT_LE(frames, 5);  // 0.2 degrees at 5 per second
  EXPECT_FLOAT_EQ(view->GetTransform().LocalRotation(), 0.2f);  // set exactly at the limit
  engine.RunSeconds(0.1);
  // Past the limit the sweep turns round, so the angle must be falling again.
  EXPECT_LT(view->GetTransform().LocalRotation(), 0.2f);
}

TEST_F(HazardObjectsTest, ThePendulumSwingsHalfWayFirstThenFromLimitToLimit) {
  engine::GameObject* arm = stage.Object("Arm");
  auto* pendulum = stage.Object("Pendulum")->AddComponent<Pendulum>();
  pendulum->rotationObj = arm;
  pendulum->moveTime = 1;
  pendulum->leftAngle = 40;
  pendulum->rightAngle = -40;
  Freeze();  // tweens run on real time
  // Each starts at the far side of the possible range, so the first angle read replaces both.
  float highest = -180, lowest = 180;
  double start = engine.GetTime().RealTime(), firstAtLeft = -1;
  // Three seconds cover the half swing to the left (0.5 s), the full swing to the right (1.5 s)
  // and the one back (2.5 s), so both limits are reached.
  for (int frame = 0; frame < 3 * 60; ++frame) {
    engine.Frame();
    float angle = arm->GetTransform().LocalRotation();
    highest = std::max(highest, angle);
    lowest = std::min(lowest, angle);
    // Records only the first arrival; the negative start value means that it has not happened yet.
    if (firstAtLeft < 0 && angle > 39.9f) firstAtLeft = engine.GetTime().RealTime() - start;
  }
  EXPECT_NEAR(highest, 40, 0.1f);
  EXPECT_NEAR(lowest, -40, 0.1f);
  EXPECT_NEAR(firstAtLeft, 0.5, 0.05) << "the first swing is half a swing long";
}

TEST_F(HazardObjectsTest, TheSwitchTurnsItsHazardOffAndBackOnlyWhenAllowed) {
  // With enable_On_Off false the second touch leaves the trap off; with true it brings the trap
  // back.
  for (bool onOff : {false, true}) {
    engine::GameObject* object = FromTemplate("Hazards/Switch");
    ASSERT_NE(object, nullptr);
    auto* swich = object->GetComponent<FeatureSwich>();
    swich->enable_On_Off = onOff;
    engine::GameObject* trap = stage.Object("Trap");
    swich->trap = trap;
    engine.Frame();
    ASSERT_TRUE(swich->StateOn());
    // Calling the handler directly makes the test independent of positions and physics steps.
    swich->OnTriggerEnter2D(Toucher("Untagged"));
    EXPECT_TRUE(trap->ActiveSelf()) << "only the character switches";
    swich->OnTriggerEnter2D(Toucher("Player"));
    EXPECT_FALSE(trap->ActiveSelf());
    EXPECT_FALSE(swich->renderer_On->Owner().ActiveSelf());
    EXPECT_TRUE(swich->renderer_Off->Owner().ActiveSelf());
    swich->OnTriggerEnter2D(Toucher("Player"));
    EXPECT_EQ(trap->ActiveSelf(), onOff) << onOff;
    EXPECT_EQ(swich->renderer_On->Owner().ActiveSelf(), onOff);
  }
}

TEST_F(HazardObjectsTest, TheGlovePunchesAtTheCharactersBodyAndAnimatesWhileFrozen) {
  engine::GameObject* object = FromTemplate("Hazards/BoxingGlove");
  ASSERT_NE(object, nullptr);
  auto* glove = object->GetComponent<BoxingGloves>();
  engine.Frame();
  ASSERT_TRUE(glove->animCollider);
  // The glove's collider stays off until a punch begins.
  EXPECT_FALSE(glove->animCollider->Enabled());
  engine::AnimationState& state = glove->anim->GetAnimationState();
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "idle");

  glove->OnTriggerEnter2D(Toucher("Player", true));  // a sensor of the character: no punch
  EXPECT_FALSE(glove->animCollider->Enabled());
  Freeze();
  glove->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_TRUE(glove->animCollider->Enabled());
  auto punch = state.GetCurrent(0);
  ASSERT_EQ(punch->AnimationName(), "punch");
  // The track time is noted with the time scale at zero, so any later growth must come from real
  // time.
  float before = punch->TrackTime();
  engine.RunSeconds(0.2);
  EXPECT_GT(state.GetCurrent(0)->TrackTime(), before) << "frozen time does not stop it";
  glove->OnTriggerEnter2D(Toucher("Player"));
  // Compares the track entries themselves, because a restarted punch would carry the same
  // animation name.
  EXPECT_EQ(state.GetCurrent(0), punch) << "a punch under way is not restarted";
}

struct MoveObjectTest : HazardObjectsTest {
  MoveObject* Platform(bool noRepeat) {
    engine::GameObject* a = stage.Object("A");
    a->GetTransform().SetPosition({-1, 2, 0});
    engine::GameObject* b = stage.Object("B");
    b->GetTransform().SetPosition({1, 2, 0});
    // Created inactive so that markers, speed and noRepeat are set before the platform starts. The
    // markers lie 2 units apart, one second of travel at speed 2.
    engine::GameObject* object = stage.Object("Platform", false);
    auto* platform = object->AddComponent<MoveObject>();
    platform->pos0 = &a->GetTransform();
    platform->pos1 = &b->GetTransform();
    platform->noRepeat = noRepeat;
    platform->speed = 2;
    object->SetActive(true);
    return platform;
  }
  float X(const MoveObject& platform) { return platform.GetTransform().Position().x; }
};

TEST_F(MoveObjectTest, PingPongsBetweenItsMarkersWhileTheLevelIsPlayed) {
  MoveObject& platform = *Platform(false);
  EXPECT_FLOAT_EQ(X(platform), -1);
  engine.RunSeconds(0.15);
  EXPECT_FLOAT_EQ(X(platform), -1) << "waits its start delay";
  // 2 units at 2 per second from the end of the delay to each marker in turn.
  auto secondsUntil = [&](float x) {
    double from = engine.GetTime().RealTime();
    // Gives up after 180 frames, about three seconds, so a platform that never arrives fails the
    // time check instead of hanging the test.
    for (int i = 0; i < 180 && std::abs(X(platform) - x) > 1e-3f; ++i) engine.Frame();
    return engine.GetTime().RealTime() - from;
  };
  // 0.15 s of the 0.2 s start delay has already passed, which leaves 0.05 s plus one second for
  // the leg. Two frames of tolerance cover the stepping.
  EXPECT_NEAR(secondsUntil(1), 0.05 + 1.0, 2.0 / 60);
  EXPECT_NEAR(secondsUntil(-1), 1.0, 2.0 / 60);
  EXPECT_NEAR(secondsUntil(1), 1.0, 2.0 / 60);

  // Leaving the Play state must stop the platform wherever it is.
  stage.game->currentState = GameController::State::Menu;
  float stopped = X(platform);
  engine.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(X(platform), stopped);
}

TEST_F(MoveObjectTest, WithNoRepeatItMakesOneLegAndStops) {
  MoveObject& platform = *Platform(true);
  engine.RunSeconds(2);
  EXPECT_FALSE(platform.IsMove());
  float end = X(platform);
  // At speed 2 a frame covers 2/60, about 0.033 units, so the platform may rest that far from the
  // marker.
  EXPECT_NEAR(end, 1, 2.0f / 60 + 1e-4f);  // one frame's step back, as the rule has it
  engine.RunSeconds(1);
  EXPECT_FLOAT_EQ(X(platform), end);
}

TEST_F(HazardObjectsTest, AReadyMadeLineIsBuiltAtTheLevelsStartAndJoinsItsLines) {
  auto* ready = stage.Object("ReadyLine")->AddComponent<CreateLineOnStart>();
  ready->pointA = {2.3f, -3.6f};
  ready->pointB = {4.4f, -2.2f};
  ready->lineTemplate = engine.GetResources().Load<engine::Template>("Line/ReadyLine");
  engine.Frame();
  ASSERT_EQ(stage.level->lines.size(), 1u);
  const Line& line = *stage.level->lines[0];
  EXPECT_TRUE(line.cantChangeMat);
  EXPECT_TRUE(line.stopSlowMotion);
  // The line starts from pointB, not from pointA.
  EXPECT_EQ(line.startPos, (Vector2{4.4f, -2.2f}));
  EXPECT_FALSE(line.lineNodes.empty());
  // The new line hangs under the object that built it, while the level's list refers to it as
  // well.
  EXPECT_EQ(&line.Owner().GetTransform().Parent()->Owner(), &ready->Owner());
}

}  // namespace
