/*
 * Plays a particle burst while game time is frozen, and follows it through its particle count and
 * generated mesh: nothing lives before Play, the burst rises, then it dies out on real time.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"
#include "engine/ui/UiParticles.h"
#include "support/TestEngine.h"

namespace {

TEST(UiParticles, ABurstFliesFallsAndEndsOnRealTime) {
  test::TestEngine engine;
  test::UiScene ui{*engine};
  auto* rect = ui.Add("Confetti", nullptr, {10, 10});
  auto* confetti = rect->Owner().AddComponent<engine::UiParticles>();
  confetti->count = 40;
  confetti->spread = 0;  // straight up
  engine->GetTime().SetTimeScale(0);  // a popup over a frozen level
  engine->Frame();
  EXPECT_FALSE(confetti->IsAlive());

  confetti->Play();
  EXPECT_EQ(confetti->ParticleCount(), 40);
  engine::UiMesh mesh;
  confetti->BuildMesh({}, mesh);
  // Four vertices for each particle: 40 * 4 = 160.
  EXPECT_EQ(mesh.vertices.size(), 160u);
  float start = mesh.vertices[0].position.y;
  engine->RunSeconds(0.2);
  mesh.Clear();
  confetti->BuildMesh({}, mesh);
  EXPECT_GT(mesh.vertices[0].position.y, start + 50);  // thrown up
  engine->RunSeconds(confetti->lifetime.y);
  EXPECT_FALSE(confetti->IsAlive());

  confetti->count = 100000;  // a file cannot ask for more than the cap
  confetti->Play();
  // The second burst comes while the first is alive, so the cap has to hold for the total.
  confetti->Play();
  EXPECT_EQ(confetti->ParticleCount(), 2000);
}

}  // namespace
