/*
 * Checks coroutines that run on behalf of a component, and the clocks their waits depend on. A
 * routine runs up to its first wait inside StartRoutine, and engine frames resume it from there
 * until it ends, is stopped through its handle or owner, or loses its object. The test routines
 * report through references to locals of the test, so those must stay alive while frames run. The
 * last two tests check time scaling and fixed physics steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

class Host : public Component {};

struct RoutineFixture : ::testing::Test {
  // The engine must stay the first member, because the object and its component are created from
  // it in declaration order.
  test::TestEngine engine;
  GameObject* object = engine->CreateGameObject("host");
  Host* host = object->AddComponent<Host>();
};

// Counts before it waits, so the counter shows the number of times it was resumed plus the first
// step. It does not end by itself.
Routine CountFrames(int& counter) {
  while (true) {
    ++counter;
    co_await NextFrame();
  }
}

Routine AfterGameSeconds(float seconds, bool& fired) {
  co_await WaitForSeconds(seconds);
  fired = true;
}

// Records the clock at the moment it resumes, so a test can check when the wait ended and not just
// that it did.
Routine AfterRealSeconds(float seconds, double& firedAt, const Time& time) {
  co_await WaitForRealSeconds(seconds);
  firedAt = time.RealTime();
}

TEST_F(RoutineFixture, FirstStepRunsAtStartThenOncePerFrame) {
  int counter = 0;
  host->StartRoutine(CountFrames(counter));
  EXPECT_EQ(counter, 1);
  engine->RunFrames(3);
  EXPECT_EQ(counter, 4);
}

TEST_F(RoutineFixture, GameTimeWaitStandsStillWhileTimeScaleIsZero) {
  bool gameFired = false;
  double realFiredAt = -1;
  engine->GetTime().SetTimeScale(0);
  host->StartRoutine(AfterGameSeconds(0.5f, gameFired));
  host->StartRoutine(AfterRealSeconds(2.0f, realFiredAt, engine->GetTime()));
  engine->RunSeconds(3);
  EXPECT_FALSE(gameFired);
  // The wait ends at the first frame at or after 2 seconds, so it may be late by up to one frame
  // of 1/60 second.
  EXPECT_NEAR(realFiredAt, 2.0, 1.0 / 60 + 1e-9);
  EXPECT_EQ(engine->GetTime().GameTime(), 0);

  engine->GetTime().SetTimeScale(1);
  // The three seconds at scale 0 must not count. After 0.4 the wait of 0.5 is still open, and
  // after 0.2 more it is over.
  engine->RunSeconds(0.4);
  EXPECT_FALSE(gameFired);
  engine->RunSeconds(0.2);
  EXPECT_TRUE(gameFired);
}

TEST_F(RoutineFixture, StoppedByHandleByOwnerAndByDeactivation) {
  int a = 0, b = 0, c = 0;
  RoutineHandle first = host->StartRoutine(CountFrames(a));
  host->StartRoutine(CountFrames(b));
  // Stopped before a frame has run, so a keeps the 1 from its start, while b goes on to 2.
  host->StopRoutine(first);
  engine->Frame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  host->StopAllRoutines();
  engine->Frame();
  EXPECT_EQ(b, 2);

  host->StartRoutine(CountFrames(c));
  object->SetActive(false);
  engine->RunFrames(2);
  object->SetActive(true);
  engine->RunFrames(2);
  EXPECT_EQ(c, 1);  // a deactivated object's routines are gone for good
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, DestroyedOwnerCancelsWithoutResuming) {
  bool fired = false;
  host->StartRoutine(AfterGameSeconds(0.1f, fired));
  engine->Destroy(object);
  engine->RunSeconds(1);
  EXPECT_FALSE(fired);
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, InactiveObjectStartsNoRoutine) {
  int counter = 0;
  object->SetActive(false);
  // CountFrames would count before its first wait, so a counter of 0 shows that the body did not
  // begin at all. The returned handle tests as false.
  EXPECT_FALSE(host->StartRoutine(CountFrames(counter)));
  EXPECT_EQ(counter, 0);
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await WaitForSeconds(0.1f);
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent end");
  // The log holds four entries at this point, so the condition stays false and the parent remains
  // suspended until it is stopped.
  co_await WaitUntil([&] { return log.size() > 10; });
  log.push_back("never");
}

TEST_F(RoutineFixture, AwaitsAnotherRoutineAndAConditionAndEndOfFrame) {
  std::vector<std::string> log;
  RoutineHandle parent = host->StartRoutine(Parent(log));
  // The child's first step runs inside the same StartRoutine call, with no frame in between.
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  engine->RunSeconds(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
  EXPECT_TRUE(engine->Routines().IsRunning(parent));
  host->StopRoutine(parent);
  EXPECT_FALSE(engine->Routines().IsRunning(parent));

  bool atEnd = false;
  // The flag is a parameter and not a capture, because a coroutine keeps its parameters in its own
  // frame, while captures live in the lambda object.
  auto endOfFrame = [](bool& flag) -> Routine {
    co_await EndOfFrame();
    flag = true;
  };
  host->StartRoutine(endOfFrame(atEnd));
  engine->Frame();
  EXPECT_TRUE(atEnd);
}

Routine Nest(int depth, int& counter) {
  // Awaits a routine that does not end, so only the innermost one reaches the loop. Nest(3) makes
  // a chain of four routines, of which one counts.
  if (depth > 0) co_await Nest(depth - 1, counter);
  while (true) {
    ++counter;
    co_await NextFrame();
  }
}

TEST_F(RoutineFixture, StoppingARoutineStopsTheChainItWaitsFor) {
  int counter = 0;
  int other = 0;
  host->StartRoutine(CountFrames(other));
  RoutineHandle outer = host->StartRoutine(Nest(3, counter));
  engine->Frame();
  host->StopRoutine(outer);
  // If just the outer routine were stopped, the innermost would keep raising the counter during
  // the next three frames.
  int stoppedAt = counter;
  engine->RunFrames(3);
  EXPECT_EQ(counter, stoppedAt);
  EXPECT_EQ(engine->Routines().RunningCount(), 1u);  // only the unrelated one
}

TEST(Time, FrameDeltaIsCappedAndScaled) {
  Time time;
  time.SetMaximumDeltaTime(0.1f);
  time.SetTimeScale(0.5f);
  // The cap comes before the scale: 2 seconds become 0.1, and half of that is 0.05. Scaling first
  // would give 1, capped to 0.1.
  time.BeginFrame(2.0);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(static_cast<float>(time.RealTime()), 0.1f);  // the one clock of real-time waits and tweens
  EXPECT_FLOAT_EQ(static_cast<float>(time.GameTime()), 0.05f);
}

TEST(EnginePhysicsSteps, FixedStepsFollowGameTimeAndStopAtScaleZero) {
  test::TestEngine engine;
  struct Counter : Component {
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  auto* counter = engine->CreateGameObject()->AddComponent<Counter>();
  engine->GetTime().SetFixedDeltaTime(0.02f);
  engine->RunSeconds(1.0);
  // One second holds 1 / 0.02 = 50 steps. The tolerance of 1 allows for a step falling just before
  // or after the last frame.
  EXPECT_NEAR(counter->steps, 50, 1);
  engine->GetTime().SetTimeScale(0);
  int before = counter->steps;
  engine->RunSeconds(1.0);
  EXPECT_EQ(counter->steps, before);
}

}  // namespace
