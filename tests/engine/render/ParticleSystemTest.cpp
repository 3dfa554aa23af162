/*
 * Counts live particles after set stretches of game time to check bursts, steady emission,
 * looping, stopping and the particle cap, and checks the width of a line along its length. The
 * particle tests configure the fixture's system, call Play and then advance the engine, since the
 * counts change only as frames run.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct ParticleSystemTest : ::testing::Test {
  test::TestEngine engine;
  ParticleSystem* fx = engine->CreateGameObject("FX")->AddComponent<ParticleSystem>();
  ParticleSystemTest() {
    // With both values equal every particle lives exactly half a second, which makes the counts
    // predictable.
    fx->startLifetime = {0.5f, 0.5f};
    fx->duration = 1;
  }
};

TEST_F(ParticleSystemTest, BurstsFireOnTimeAndParticlesDie) {
  fx->bursts = {{0.2f, 5}, {0, 10}};  // out of order on purpose
  fx->Play();
  engine->Frame();
  EXPECT_EQ(fx->ParticleCount(), 10);
  engine->RunSeconds(0.2);
  EXPECT_EQ(fx->ParticleCount(), 15);
  // About 0.6 s have passed: the ten born at 0 died at 0.5, while the five born at 0.2 live until
  // 0.7.
  engine->RunSeconds(0.4);  // the first burst is past its life
  EXPECT_EQ(fx->ParticleCount(), 5);
  engine->RunSeconds(0.5);
  EXPECT_EQ(fx->ParticleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, RunsOnGameTimeAndStopsOrClears) {
  fx->rateOverTime = 60;
  fx->looping = true;
  fx->Play();
  engine->RunSeconds(0.25);
  int streaming = fx->ParticleCount();
  // 60 per second for 0.25 s makes 15, give or take one for where the frames fall.
  EXPECT_NEAR(streaming, 15, 1);
  engine->GetTime().SetTimeScale(0);  // frozen: nothing is born, nothing dies
  engine->RunSeconds(1);
  EXPECT_EQ(fx->ParticleCount(), streaming);
  engine->GetTime().SetTimeScale(1);
  fx->Stop();
  engine->RunSeconds(0.35);  // the oldest reach their half second
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_GT(fx->ParticleCount(), 0);  // the live ones finish their lives
  EXPECT_LT(fx->ParticleCount(), streaming);
  fx->Clear();
  EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsAndRespectsTheCap) {
  fx->looping = true;
  fx->duration = 0.5f;
  fx->startLifetime = {5, 5};
  fx->bursts = {{0, 4}};
  fx->maxParticles = 10;
  fx->Play();
  engine->RunSeconds(0.55);
  EXPECT_EQ(fx->ParticleCount(), 8);
  // Bursts at 0 and 0.5 s gave 8; the next one has room for only 2 of its 4.
  engine->RunSeconds(1);
  EXPECT_EQ(fx->ParticleCount(), 10);
}

TEST(LineRendererWidth, CurveScalesTheStartToEndWidth) {
  LineRenderer line;
  line.startWidth = 1;
  line.endWidth = 3;
  EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 2);
  line.widthCurve = {{0, 0}, {0.5f, 1}, {1, 0.5f}};
  struct Case {
    float t, width;
  } cases[] = {{0, 0}, {0.25f, 0.75f}, {0.5f, 2}, {0.75f, 1.875f}, {1, 1.5f}};
  // The curve multiplies the blended width: at 0.75 the blend is 2.5 and the curve 0.75, giving
  // 1.875.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(line.WidthAt(c.t), c.width) << c.t;
}

}  // namespace
