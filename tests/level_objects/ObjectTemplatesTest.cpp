/*
 * Loads level-object templates and the main scene from the game's resources and checks that the
 * components, children and tags inside them work together. Place puts an instance under a bare
 * level, a frame lets its components start, and the test then acts on it. The fixture's TearDown
 * also fails a test on any error logged along the way. The scene test does not use the fixture, so
 * it repeats that check itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
#include "engine/resources/Template.h"
#include "level_objects/ArrowManager.h"
#include "level_objects/CollectableItem.h"
#include "level_objects/CollectableItems.h"
#include "level_objects/EffectManager.h"
#include "level_objects/LevelStage.h"
#include "level_objects/ObjectPoolManager.h"
#include "level_objects/Pool.h"
#include "level_objects/Target.h"
#include "level_objects/TargetOfArrow.h"

namespace {

struct ObjectTemplatesTest : ::testing::Test {
  test::LevelStage stage;
  engine::GameObject* Place(const std::string& name) {
    auto source = stage.engine->GetResources().Load<engine::Template>(name);
    EXPECT_TRUE(source) << name;
    // Returns null after a recorded failure, so callers must assert before using the result.
    return source ? engine::Instantiate(*source, &stage.level->Owner()) : nullptr;
  }
  // Every template and sprite it names loads cleanly.
  void TearDown() override {
    // One more frame gives late errors a chance to be logged before the log is read.
    stage.engine->Frame();
    for (const auto& line : stage.engine.Lines())
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
  }
};

TEST_F(ObjectTemplatesTest, TheGoalShowsItsWinPoseWhenWon) {
  engine::GameObject* goal = Place("Objects/Goal");
  ASSERT_TRUE(goal);
  stage.engine->Frame();
  auto* target = goal->GetComponent<Target>();
  // These must hold before going on, since target is dereferenced below.
  ASSERT_TRUE(target && target->showHidePose);
  ASSERT_TRUE(goal->GetTransform().Find("WinPose"));
  engine::GameObject* pose = &goal->GetTransform().Find("WinPose")->Owner();
  EXPECT_FALSE(pose->ActiveSelf());
  target->Collision();
  // The pose changes only after the target's own delay; the extra 0.1 s allows a few frames beyond
  // it.
  stage.engine->RunSeconds(target->delayAction + 0.1);
  EXPECT_TRUE(pose->ActiveSelf());
  EXPECT_FALSE(goal->GetTransform().Find("Idle")->Owner().ActiveSelf());
  EXPECT_TRUE(stage.level->isWin);
}

TEST_F(ObjectTemplatesTest, TheArrowSitsAboveTheWayMark) {
  engine::GameObject* mark = Place("Objects/WayMark");
  ASSERT_TRUE(mark);
  mark->GetTransform().SetPosition({2, 1, 0});
  // The mark is listed as a target before the arrow's first frame, so the arrow already has
  // something to point at when it starts.
  stage.level->targets = {mark->GetComponent<TargetOfArrow>()};
  engine::GameObject* arrowObject = Place("Objects/ArrowManager");
  ASSERT_TRUE(arrowObject);
  stage.engine->Frame();
  auto* arrow = arrowObject->GetComponent<ArrowManager>();
  ASSERT_TRUE(arrow->arrowOffset);
  engine::Vector3 at = arrow->arrowOffset->Position();
  EXPECT_FLOAT_EQ(at.x, 2);
  // The mark stands at y = 1, and its own offset is added on top.
  EXPECT_FLOAT_EQ(at.y, 1 + mark->GetComponent<TargetOfArrow>()->offset);
  EXPECT_TRUE(mark->GetComponent<engine::Collider2D>()->IsTrigger());
}

TEST_F(ObjectTemplatesTest, TheCollectableSetOpensItsGateOnceEveryCoinIsTaken) {
  engine::GameObject* set = Place("Objects/CollectableSet");
  ASSERT_TRUE(set);
  stage.engine->Frame();
  auto* items = set->GetComponent<CollectableItems>();
  ASSERT_EQ(items->collectableItems.size(), 3u);
  engine::GameObject& gate = set->GetTransform().Find("Gate")->Owner();
  // The gate is checked before each of the three coins, so opening after the first or second would
  // fail.
  for (size_t i = 0; i < items->collectableItems.size(); ++i) {
    EXPECT_TRUE(gate.ActiveSelf()) << i;
    CollectableItem* coin = items->collectableItems[i].get();
    coin->Collect();
    EXPECT_FALSE(coin->Owner().ActiveSelf());  // taken coins disappear
  }
  EXPECT_FALSE(gate.ActiveSelf());
}

TEST_F(ObjectTemplatesTest, TheSlowZoneIsATaggedTrigger) {
  engine::GameObject* zone = Place("Objects/SlowZone");
  ASSERT_TRUE(zone);
  EXPECT_TRUE(zone->CompareTag("SlowZone"));
  // The layer index is looked up by name, so reordering the layers does not break the test.
  EXPECT_EQ(zone->Layer(), stage.engine->GetLayers().IndexOf("SlowZone"));
  EXPECT_TRUE(zone->GetComponent<engine::Collider2D>()->IsTrigger());
}

TEST(MainSceneEffects, TheSceneCarriesTheEffectsAndTheEffectPool) {
  test::TestEngine engine;
  ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
  engine->Frame();
  // The managers are reached through their static instance, which is set only once the scene's
  // objects have started.
  ASSERT_TRUE(EffectManager::instance);
  EXPECT_EQ(EffectManager::instance->hitFXs.size(), 2u);
  EXPECT_EQ(EffectManager::instance->boomFXs.size(), 3u);
  EXPECT_EQ(EffectManager::instance->collectFXs.size(), 2u);
  ASSERT_TRUE(ObjectPoolManager::instance);
  Pool* pool = ObjectPoolManager::instance->GetPool("DestroySFX");
  ASSERT_TRUE(pool);
  // Three copies are parked before anything is spawned.
  EXPECT_EQ(pool->_PoolOptions.at(0).Inactive().size(), 3u);
  // A null result would mean that the pool has no template named Poof.
  EXPECT_TRUE(pool->Spawn("Poof", {0, 0, 0}, 0));
  for (const auto& line : engine.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
}

}  // namespace
