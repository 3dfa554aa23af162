/*
 * Checks single tweens on a simulated engine: the values they write over time, when their
 * callbacks fire, and what stops them. Tests create a tween through the free functions, keep its
 * handle when they need to control it, advance the engine, and compare the target with a
 * hand-computed value. Tweens read their start value when they begin and run on real time unless
 * set to game time. Much of the later part covers lifetimes: targets destroyed, tweens killed or
 * created inside callbacks, routines waiting on a tween, and an engine ended with tweens pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"
#include "engine/tween/Tweens.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

struct TweenFixture : ::testing::Test {
  // The engine is declared first because the object and transform below are initialised from it.
  test::TestEngine engine;
  GameObject* object = engine->CreateGameObject("mover");
  Transform& transform = object->GetTransform();
  std::vector<std::string> journal;

  // The returned function holds the fixture's address, so it may run only while the fixture and
  // its journal exist.
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }
  double Now() { return engine->GetTime().RealTime(); }
};

TEST_F(TweenFixture, EndsExactlyAtItsDurationOnTheSimulatedClock) {
  double completedAt = -1;
  Tween move = tween::Move(transform, {4, 2, 0}, 0.5f).OnComplete([&] { completedAt = Now(); });
  // Half a second is 30 frames. After 29 the target must not be reached yet, and the next frame
  // must land on it exactly, not merely close to it.
  engine->RunFrames(29);
  EXPECT_TRUE(move.IsPlaying());
  EXPECT_NE(transform.Position(), (Vector3{4, 2, 0}));
  engine->RunFrames(1);
  EXPECT_EQ(transform.Position(), (Vector3{4, 2, 0}));
  EXPECT_NEAR(completedAt, 0.5, 1e-9);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(engine->Service<Tweens>().ActiveCount(), 0u);
}

TEST_F(TweenFixture, EaseShapesTheWayBetweenStartAndEnd) {
  transform.SetLocalPosition({1, 10, 0});
  // The two moves share a transform but drive different axes, so neither may overwrite the other's
  // result.
  tween::LocalMoveY(transform, 20, 1).SetEase(Ease::Linear);
  tween::LocalMoveX(transform, 3, 1).SetEase(Ease::InQuad);
  float curved = 0, overshot = 0;
  // The middle key sits at time 0.5 with value 0.8, so the halfway check reads that key directly.
  tween::To([&] { return curved; }, [&](float v) { curved = v; }, 1.0f, 1)
      .SetEase(EaseCurve({{0, 0, 0, 0}, {0.5f, 0.8f, 0, 0}, {1, 1, 0, 0}}));
  tween::To([&] { return overshot; }, [&](float v) { overshot = v; }, 1.0f, 1)
      .SetEase(Ease::InBack, 3, 0);
  engine->RunSeconds(0.5);
  // Halfway, linear y is 10 + 10 * 0.5 = 15, and InQuad x is 1 + 2 * 0.5 * 0.5 = 1.5. The InBack
  // value is compared with Evaluate, which shows that SetEase passes its two extra numbers on to
  // the curve.
  EXPECT_NEAR(transform.LocalPosition().y, 15, 1e-4);
  EXPECT_NEAR(transform.LocalPosition().x, 1.5f, 1e-4);
  EXPECT_NEAR(curved, 0.8f, 1e-4);
  EXPECT_NEAR(overshot, Evaluate(Ease::InBack, 0.5f, {3, 0}), 1e-4);
}

TEST_F(TweenFixture, RealTimeTweensPlayWhileGameTimeIsFrozen) {
  engine->GetTime().SetTimeScale(0);
  tween::Scale(transform, 2.0f, 0.5f);
  GameObject* other = engine->CreateGameObject("frozen");
  tween::Scale(other->GetTransform(), 2.0f, 0.5f).SetUpdate(TimeMode::Game);
  double realCallAt = -1;
  bool gameCallFired = false;
  tween::DelayedCall(2, [&] { realCallAt = Now(); });
  tween::DelayedCall(0.1f, [&] { gameCallFired = true; }).SetUpdate(TimeMode::Game);

  engine->RunSeconds(3);
  EXPECT_EQ(transform.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(other->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_NEAR(realCallAt, 2.0, 1e-9);
  EXPECT_FALSE(gameCallFired);

  engine->GetTime().SetTimeScale(0.5f);
  // The game-time call needed 0.1 s and now fires. The scale tween is halfway through its 0.5 s,
  // and since no ease was set, the check below also pins OutQuad as the default.
  engine->RunSeconds(0.5);  // 0.25 s of game time
  EXPECT_TRUE(gameCallFired);
  EXPECT_NEAR(other->GetTransform().LocalScale().x, 1 + Evaluate(Ease::OutQuad, 0.5f), 1e-3);
}

TEST_F(TweenFixture, DelayWaitsBeforeTakingTheStartValue) {
  double startedAt = -1;
  // The target scale equals the scale at creation. Had the start value been read here, the tween
  // would run from 1 to 1 and the growth from 0 would be lost.
  tween::Scale(transform, 1.0f, 0.25f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
    startedAt = Now();
  });
  engine->RunSeconds(0.25);
  transform.SetLocalScale({0, 0, 0});  // as a popup does before its buttons grow
  engine->RunSeconds(0.25);
  EXPECT_NEAR(startedAt, 0.5, 1e-9);
  EXPECT_NEAR(transform.LocalScale().x, 0, 1e-4);
  engine->RunSeconds(0.1);
  // The tween began at 0.5 s, so 0.1 s of its 0.25 s has passed: 0.1 / 0.25 = 0.4.
  EXPECT_NEAR(transform.LocalScale().x, 0.4f, 1e-4);
  engine->RunSeconds(0.15);
  EXPECT_EQ(transform.LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenFixture, ZeroDurationLandsAtTheNextUpdate) {
  tween::Move(transform, {0, 0, -10}, 0);
  // Even with no duration, creating the tween writes nothing; the value changes only when the
  // engine updates.
  EXPECT_EQ(transform.Position(), (Vector3{}));
  engine->RunFrames(1);
  EXPECT_EQ(transform.Position(), (Vector3{0, 0, -10}));
}

TEST_F(TweenFixture, LoopsRestartOrPlayBackward) {
  struct Case {
    LoopType type;
    double at;
    float expected;
  };
  // One loop lasts 0.5 s, so 0.6 s is a fifth into the second: 0.2 when restarted, 1 - 0.2 = 0.8
  // when played backward. At 1 s the two loops are over, and a yoyo of two ends where it began.
  const Case cases[] = {
      {LoopType::Restart, 0.6, 0.2f},
      {LoopType::Yoyo, 0.6, 0.8f},
      {LoopType::Restart, 1.0, 1.0f},
      {LoopType::Yoyo, 1.0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type == LoopType::Yoyo ? "yoyo at " : "restart at ") +
                 std::to_string(c.at));
    test::TestEngine fresh;
    float value = 0;
    int completions = 0;
    tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnComplete([&] { ++completions; });
    fresh->RunSeconds(c.at);
    EXPECT_NEAR(value, c.expected, 1e-4);
    // Completion counts once for the whole tween, not once for each loop.
    EXPECT_EQ(completions, c.at >= 1.0 ? 1 : 0);
  }
}

TEST_F(TweenFixture, EndlessLoopsKeepGoingUntilKilled) {
  Tween swing = tween::LocalRotate(transform, 90, 0.5f).SetLoops(-1, LoopType::Yoyo);
  swing.OnComplete(Note("complete")).OnKill(Note("kill"));
  // 10.25 s is 20 and a half loops. After an even number of loops the swing is moving forward
  // again, so the angle lies strictly between 0 and 90.
  engine->RunSeconds(10.25);
  EXPECT_TRUE(swing.IsPlaying());
  EXPECT_GT(transform.LocalRotation(), 0);
  EXPECT_LT(transform.LocalRotation(), 90);
  // Completing an endless tween finishes the loop forward to its end.
  swing.Kill(true);
  EXPECT_FLOAT_EQ(transform.LocalRotation(), 90);
  // Completing by a kill raises both callbacks, completion first.
  EXPECT_EQ(journal, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenFixture, RotationTakesTheShortestWayUnlessRelative) {
  struct Case {
    float from, to;
    bool relative;
    float halfWay;
  };
  // From 350 to 10 is 20 degrees forward, so halfway is 360; from 10 to 350 is 20 back, giving 0.
  // An exact half turn goes forward. The relative case keeps its full 360 instead of shrinking to
  // nothing, and 720 to 30 shows that the angle is not wrapped first: it goes 30 forward, with 735
  // at the middle.
  const Case cases[] = {
      {350, 10, false, 360}, {10, 350, false, 0}, {0, 270, false, -45},
      {0, 180, false, 90},   {0, 360, true, 180}, {720, 30, false, 735},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    transform.SetLocalRotation(c.from);
    tween::LocalRotate(transform, c.to, 1).SetEase(Ease::Linear).SetRelative(c.relative);
    engine->RunSeconds(0.5);
    EXPECT_NEAR(transform.LocalRotation(), c.halfWay, 1e-3);
    // Lets the tween finish, so it does not write into the rotation the next case sets.
    engine->RunSeconds(0.5);
  }
}

TEST_F(TweenFixture, WorldRotationOfAChildUnderATurnedParent) {
  GameObject* parent = engine->CreateGameObject("parent");
  parent->GetTransform().SetRotation(30);
  object->SetParent(parent);
  tween::Rotate(transform, 90, 0.5f);
  engine->RunSeconds(0.5);
  EXPECT_NEAR(transform.Rotation(), 90, 1e-3);
  // The tween aims at a world angle, and the parent already contributes 30 of it, so the local
  // angle must end at 90 - 30 = 60.
  EXPECT_NEAR(transform.LocalRotation(), 60, 1e-3);
}

TEST_F(TweenFixture, KillStopsWithOrWithoutCompleting) {
  Tween plain = tween::MoveX(transform, 10, 1).OnComplete(Note("plain complete"));
  plain.OnKill(Note("plain kill"));
  engine->RunSeconds(0.5);
  // The exact value depends on the ease, so it is remembered and compared after another second to
  // show that nothing moved.
  float reached = transform.Position().x;
  plain.Kill();
  engine->RunSeconds(1);
  EXPECT_EQ(transform.Position().x, reached);
  EXPECT_FALSE(plain.IsActive());

  Tween completed = tween::MoveY(transform, 5, 1).OnComplete(Note("completed complete"));
  completed.OnKill(Note("completed kill"));
  engine->RunSeconds(0.25);
  // A quarter of the way through, completing jumps straight to the end value before the callbacks
  // are checked.
  completed.Kill(true);
  EXPECT_EQ(transform.Position().y, 5);
  completed.Kill(true);  // a dead handle does nothing
  // The plain kill noted no completion, and the second kill of the finished tween added no entry.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"plain kill", "completed complete", "completed kill"}));
}

TEST_F(TweenFixture, KillByTargetOrIdLeavesTheOthers) {
  GameObject* other = engine->CreateGameObject("other");
  Tween a = tween::Move(transform, {1, 1, 0}, 1);
  Tween b = tween::Scale(transform, 2.0f, 1);
  Tween c = tween::Move(other->GetTransform(), {1, 1, 0}, 1).SetId("fade");
  float value = 0;
  Tween d = tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).SetId("fade");
  Tween e = tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).SetId("keep");

  // Both tweens on this transform go, whatever property they drive, and the count of killed tweens
  // is returned.
  EXPECT_EQ(tween::Kill(transform), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(c.IsActive());
  // The id spans targets: it matches a move on the other object and a value tween that has no
  // target set.
  EXPECT_EQ(tween::Kill("fade"), 2);
  EXPECT_FALSE(c.IsActive());
  EXPECT_FALSE(d.IsActive());
  EXPECT_TRUE(e.IsActive());
  EXPECT_EQ(tween::Kill("nothing"), 0);
}

// A part whose value a tween drives through a getter and setter.
class Dial : public Component {
 public:
  float value = 0;
};

TEST_F(TweenFixture, ATweenWhoseTargetDiesStopsWithoutCallbacks) {
  Tween move = tween::Move(transform, {5, 0, 0}, 1);
  move.OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
  GameObject* dialObject = engine->CreateGameObject("dial");
  Dial* dial = dialObject->AddComponent<Dial>();
  // The getter and setter hold a bare pointer that says nothing about lifetime. SetTarget ties the
  // tween to the part, so it stops before the pointer goes stale.
  Tween turn =
      tween::To([dial] { return dial->value; }, [dial](float v) { dial->value = v; }, 1.0f, 1)
          .SetTarget(*dial);
  engine->RunSeconds(0.25);
  // Drops the updates of the first quarter second, so that the next check counts only what happens
  // after the destroy calls.
  journal.clear();

  engine->Destroy(object);
  // Here only the component goes, not its object, so a tween must follow the death of a part as
  // well as of a whole object.
  engine->Destroy(dial);
  engine->RunFrames(1);  // both live until the end of this frame
  EXPECT_EQ(journal, (std::vector<std::string>{"update"}));
  journal.clear();
  engine->RunSeconds(1);  // under the sanitizer a stale write would show here
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(turn.IsActive());
  EXPECT_EQ(engine->Service<Tweens>().ActiveCount(), 0u);
}

TEST_F(TweenFixture, TargetDestroyedByAnEarlierTweensCallbackInTheSameUpdate) {
  GameObject* doomed = engine->CreateGameObject("doomed");
  // Made before the move, so in frame 6 it runs first and the move must notice within the same
  // update that its target is gone. That leaves frames 1 to 5 for the five notes; the opposite
  // order would give six.
  tween::DelayedCall(0.1f, [&] { engine->DestroyImmediate(doomed); });
  Tween move = tween::Move(doomed->GetTransform(), {3, 0, 0}, 1).OnUpdate(Note("moved"));
  engine->RunSeconds(0.2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(journal.size(), 5u);  // the frames before the call, and none after
}

TEST_F(TweenFixture, TweensMadeInCallbacksChainSafely) {
  // A button's press: grow for 0.05 s, then shrink back for 0.05 s, then raise its event.
  bool raised = false;
  // Each step is 3 frames. The second tween is added while the first is being updated, and the
  // scale still reads exactly 1.1 afterwards, so the new one takes effect from a later frame.
  tween::Scale(transform, {1.1f, 1.1f, 0}, 0.05f).OnComplete([&] {
    tween::Scale(transform, {1, 1, 1}, 0.05f).OnComplete([&] { raised = true; });
  });
  engine->RunSeconds(0.05);
  EXPECT_EQ(transform.LocalScale(), (Vector3{1.1f, 1.1f, 0}));
  EXPECT_FALSE(raised);
  engine->RunSeconds(0.05);
  EXPECT_EQ(transform.LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_TRUE(raised);
}

TEST_F(TweenFixture, CallbacksMayKillTheirOwnAndOtherTweens) {
  Tween victim = tween::MoveY(transform, 9, 1).OnKill(Note("victim kill"));
  // Declared apart from its assignment, because the callback captures the handle by reference and
  // uses it once the tween runs.
  Tween self;
  self = tween::MoveX(transform, 9, 1).OnUpdate([&] {
    journal.push_back("update");
    self.Kill(true);  // from its own callback: stops only
    victim.Kill();
    tween::KillAll();
  });
  engine->RunSeconds(0.5);
  // A single update is noted though three kinds of kill ran inside it. The victim's kill is noted
  // once, since KillAll finds it already dead.
  EXPECT_EQ(journal, (std::vector<std::string>{"update", "victim kill"}));
  EXPECT_LT(transform.Position().x, 9);
  EXPECT_EQ(engine->Service<Tweens>().ActiveCount(), 0u);
}

TEST_F(TweenFixture, PausePlayAndRestart) {
  Tween move = tween::MoveX(transform, 1, 1).SetEase(Ease::Linear);
  engine->RunSeconds(0.25);
  move.Pause();
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_TRUE(move.IsActive());
  engine->RunSeconds(1);
  // The second spent paused does not count: 0.25 s played gives 0.25, and another 0.25 s after
  // Play gives 0.5.
  EXPECT_NEAR(transform.Position().x, 0.25f, 1e-4);
  move.Play();
  engine->RunSeconds(0.25);
  EXPECT_NEAR(transform.Position().x, 0.5f, 1e-4);

  // Added after the tween has already started, so the one note at the end can only come from the
  // restart.
  move.OnStart(Note("start"));
  move.Restart();
  EXPECT_EQ(transform.Position().x, 0);  // back at the start at once
  engine->RunSeconds(1);
  EXPECT_EQ(transform.Position().x, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
}

TEST_F(TweenFixture, LinearPathRunsAtConstantSpeedThroughItsPoints) {
  // From (0, 0) by (1, 0) to (1, 3): four units in all.
  tween::Path(transform, {{1, 0, 0}, {1, 3, 0}}, 2).SetEase(Ease::Linear);
  // Four units in two seconds is 2 units a second, so 0.5 s reaches the corner and 1 s is one unit
  // up. Giving each segment equal time would leave x at 0.5 here.
  engine->RunSeconds(0.5);
  EXPECT_NEAR(transform.Position().x, 1, 1e-4);
  EXPECT_NEAR(transform.Position().y, 0, 1e-4);
  engine->RunSeconds(0.5);
  EXPECT_NEAR(transform.Position().y, 1, 1e-4);
  engine->RunSeconds(1);
  EXPECT_EQ(transform.Position(), (Vector3{1, 3, 0}));
}

TEST_F(TweenFixture, SmoothPathBendsThroughItsPoints) {
  // Starts above any distance on this path, so the first update replaces it. The smallest distance
  // seen then shows whether the curve really touches the middle point.
  float closest = 100;
  Tween path =
      tween::Path(transform, {{1, 1, 0}, {2, 0, 0}}, 1, PathType::Smooth, 10).SetEase(Ease::Linear);
  path.OnUpdate([&] {
    Vector3 p = transform.Position();
    closest = std::min(closest, Vector3::Distance(p, {1, 1, 0}));
    EXPECT_GT(p.y, -0.2f);  // a bend, not a loop
  });
  engine->RunSeconds(1);
  EXPECT_LT(closest, 0.05f);
  EXPECT_EQ(transform.Position(), (Vector3{2, 0, 0}));
}

TEST_F(TweenFixture, LocalPathAndRelativeWaypoints) {
  GameObject* parent = engine->CreateGameObject("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  object->SetParent(parent, false);
  transform.SetLocalPosition({1, 1, 0});
  // Waypoints count from the start (1, 1), not from each other: they become (1, 3) and (4, 1).
  // Adding them up in turn would end at (4, 3). The world position then adds the parent's 10.
  tween::LocalPath(transform, {{0, 2, 0}, {3, 0, 0}}, 1).SetRelative();
  engine->RunSeconds(1);
  EXPECT_EQ(transform.LocalPosition(), (Vector3{4, 1, 0}));
  EXPECT_EQ(transform.Position(), (Vector3{14, 1, 0}));
}

// A minimal part that Fade can drive: it reads and writes opacity through the two overrides, and
// the field lets the test look at the result.
class Glass : public Component, public Fadable {
 public:
  float alpha = 1;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

TEST_F(TweenFixture, FadeAndColourValueTweens) {
  Glass* glass = object->AddComponent<Glass>();
  tween::Fade(*glass, 0, 0.5f).SetEase(Ease::Linear);
  Color tint{1, 0, 0, 0};
  tween::To([&] { return tint; }, [&](Color c) { tint = c; }, Color{1, 1, 1, 1}, 0.5f)
      .SetEase(Ease::Linear);
  engine->RunSeconds(0.25);
  // Halfway through 0.5 s, alpha has gone from 1 to 0.5 and the green and alpha channels from 0 to
  // 0.5.
  EXPECT_NEAR(glass->alpha, 0.5f, 1e-4);
  EXPECT_NEAR(tint.g, 0.5f, 1e-4);
  EXPECT_NEAR(tint.a, 0.5f, 1e-4);
  engine->RunSeconds(0.25);
  EXPECT_EQ(glass->alpha, 0);
  EXPECT_EQ(tint, (Color{1, 1, 1, 1}));

  // A Fadable part targets its object: deleting it stops the fade.
  Tween fade = tween::Fade(*glass, 1, 1);
  engine->Destroy(object);
  engine->RunSeconds(0.5);
  EXPECT_FALSE(fade.IsActive());
}

// Exists only to host routines, which are started on a component.
class Waiter : public Component {};

// The tween handle is taken by value and kept in the coroutine's own state. The other two are
// references, so what they refer to must outlive the wait.
Routine WaitForTimer(Tween timer, double& resumedAt, const Time& time) {
  co_await WaitForCompletion(timer);
  resumedAt = time.RealTime();
}

TEST_F(TweenFixture, RoutinesWaitForATweensCompletion) {
  Waiter* waiter = object->AddComponent<Waiter>();
  // With game time frozen, the wait can end only if both the tween and the routine's resumption go
  // by real time.
  engine->GetTime().SetTimeScale(0);
  float dummy = 0;
  Tween timer = tween::To([&] { return dummy; }, [&](float v) { dummy = v; }, 1.0f, 1);
  double resumedAt = -1;
  waiter->StartRoutine(WaitForTimer(timer, resumedAt, engine->GetTime()));
  engine->RunSeconds(0.9);
  EXPECT_EQ(resumedAt, -1);
  engine->RunSeconds(0.2);
  // The run goes on to 1.1 s, yet the recorded time is 1.0: the routine resumes in the frame where
  // the tween completes, not one later.
  EXPECT_NEAR(resumedAt, 1.0, 1e-9);

  // A killed tween ends the wait too.
  double killedAt = -1;
  Tween longer = tween::DelayedCall(10, [] {});
  waiter->StartRoutine(WaitForTimer(longer, killedAt, engine->GetTime()));
  // Killed while the routine is waiting; without a wake-up on kill it would wait for a completion
  // that never comes.
  longer.Kill();
  engine->RunFrames(1);
  EXPECT_GT(killedAt, 0);
}

TEST_F(TweenFixture, EndingTheEngineWithTweensPendingFiresNothing) {
  // Held by pointer so it can be destroyed in mid-test, while the flag that the callbacks write to
  // still exists.
  auto own = std::make_unique<test::TestEngine>();
  GameObject* mover = (*own)->CreateGameObject("mover");
  bool fired = false;
  tween::Move(mover->GetTransform(), {1, 0, 0}, 1).OnComplete([&] { fired = true; });
  tween::DelayedCall(1, [&] { fired = true; }).OnKill([&] { fired = true; });
  (*own)->RunSeconds(0.5);
  // Ending the engine must drop both tweens silently: not even OnKill runs, unlike an explicit
  // kill.
  own.reset();
  EXPECT_FALSE(fired);
}

}  // namespace
