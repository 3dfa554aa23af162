#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"
#include "game/TaskUtil.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// Runs a hook from inside its per-frame step, as game code starts its delayed calls.
class Host : public Component {
 public:
  std::function<void()> inUpdate;

 protected:
  void OnUpdate() override {
    if (auto run = std::exchange(inUpdate, nullptr)) run();
  }
};

TEST(DelayedCallTiming, AZeroSecondCallStartedInAFrameRunsInTheNextFrame) {
  test::TestEngine engine;
  Host* host = engine->CreateGameObject("host")->AddComponent<Host>();
  int64_t startedIn = -1, ranIn = -1;
  host->inUpdate = [&] {
    startedIn = engine->GetTime().FrameCount();
    TaskUtil::Delay(host, [&] { ranIn = engine->GetTime().FrameCount(); }, 0);
  };
  engine->Frame();
  ASSERT_EQ(startedIn, 1);
  EXPECT_EQ(ranIn, -1);
  engine->Frame();
  EXPECT_EQ(ranIn, 2);
}

Routine WaitGameSeconds(float seconds, int64_t& endedIn, const Time& time) {
  co_await WaitForSeconds(seconds);
  endedIn = time.FrameCount();
}

TEST(DelayedCallTiming, AZeroSecondGameTimeWaitAlsoEndsInTheNextFrame) {
  test::TestEngine engine;
  Host* host = engine->CreateGameObject("host")->AddComponent<Host>();
  int64_t endedIn = -1;
  host->inUpdate = [&] { host->StartRoutine(WaitGameSeconds(0, endedIn, engine->GetTime())); };
  engine->Frame();
  EXPECT_EQ(endedIn, -1);
  engine->Frame();
  EXPECT_EQ(endedIn, 2);
}

// After a stall (an ad, a return from the background) a popup's delayed call and its
// real-time tween must move on together, from where they were.
TEST(DelayedCallTiming, RealTimeWaitsAndTweensAdvanceAlikeAfterALongFrame) {
  test::TestEngine engine;
  Host* host = engine->CreateGameObject("host")->AddComponent<Host>();
  engine->GetTime().SetTimeScale(0);  // frozen game time changes nothing for either
  int64_t callIn = -1, tweenIn = -1;
  float value = 0;
  TaskUtil::Delay(host, [&] { callIn = engine->GetTime().FrameCount(); }, 1);
  tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { tweenIn = engine->GetTime().FrameCount(); });
  engine->Frame();   // the tween starts playing
  engine->Frame(5);  // the stall
  EXPECT_EQ(callIn, -1);
  float afterStall = value;
  EXPECT_LT(afterStall, 1.0f);
  double realAfterStall = engine->GetTime().RealTime();
  EXPECT_NEAR(afterStall, realAfterStall, 1e-4);  // both read the same clock
  while (callIn < 0 && engine->GetTime().FrameCount() < 200) engine->Frame();
  EXPECT_EQ(callIn, tweenIn);
}

}  // namespace
