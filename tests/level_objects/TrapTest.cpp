/*
 * Touches a hazard once for each kind of reaction and checks both the lost level and the particle
 * effect that goes with it. Every case builds its own stage with a hit and a boom effect, so an
 * effect played by one case cannot show up in the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "level_objects/EffectManager.h"
#include "level_objects/LevelStage.h"
#include "level_objects/ShowHide.h"
#include "level_objects/Trap.h"

namespace {

TEST(TrapTest, LosesOnceWithTheEffectOfItsReaction) {
  struct Case {
    Trap::HitReaction reaction;
    const char* tag;
    bool hit, boom;
  };
  using R = Trap::HitReaction;
  // The loss is the same in every case and only the effect differs. A bomb tagged Fire plays no
  // boom, and Electric and None play neither effect.
  for (Case c : {Case{R::Normal, "Untagged", true, false}, Case{R::Bomb, "Untagged", false, true},
                 Case{R::Bomb, "Fire", false, false}, Case{R::Electric, "Untagged", false, false},
                 Case{R::None, "Untagged", false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.reaction));
    test::LevelStage stage;
    auto* effects = stage.Object("Effects")->AddComponent<EffectManager>();
    auto* hit = stage.Object("Hit")->AddComponent<engine::ParticleSystem>();
    auto* boom = stage.Object("Boom")->AddComponent<engine::ParticleSystem>();
    effects->hitParent = &hit->GetTransform();
    effects->hitFXs = {hit};
    effects->boomFXs = {boom};
    engine::GameObject* hazard = stage.Object("Saw");
    hazard->SetTag(c.tag);
    engine::GameObject* broken = stage.Object("Broken", false);
    auto* look = hazard->AddComponent<ShowHide>();
    look->objShows = {broken};
    auto* trap = hazard->AddComponent<Trap>();
    trap->hitReaction = c.reaction;
    trap->showHideLose = look;
    stage.engine->Frame();
    // The test never sets this layer; the trap has taken it by the end of its first frame.
    EXPECT_EQ(hazard->Layer(), stage.engine->GetLayers().IndexOf("Trap"));
    // Time is frozen beforehand so that the later checks of the scale and isSlowing prove that the
    // touch resumes it.
    stage.level->FreezeTime();

    trap->OnCollision({2, 3});
    EXPECT_TRUE(stage.level->blockLevel);
    EXPECT_TRUE(stage.level->isLose);
    EXPECT_FALSE(stage.level->isSlowing);
    EXPECT_EQ(stage.engine->GetTime().TimeScale(), 1);
    EXPECT_TRUE(broken->ActiveSelf());
    EXPECT_EQ(hit->IsPlaying(), c.hit);
    EXPECT_EQ(boom->IsPlaying(), c.boom);
    if (c.hit) {
      EXPECT_EQ(hit->GetTransform().Position(), (engine::Vector3{2, 3, 0}));
    }

    // A hazard reacts once per level.
    broken->SetActive(false);
    trap->OnCollision({0, 0});
    EXPECT_FALSE(broken->ActiveSelf());
  }
}

}  // namespace
