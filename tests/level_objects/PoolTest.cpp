/*
 * Checks a pool that makes copies of templates in advance, hands them out and takes them back.
 * Each template has a PoolOptions entry with a list of parked copies and a list of active ones:
 * Spawn moves a copy from the first to the second, DeSpawn moves it back. SetUp creates the pool
 * manager and then the Effects pool, with two Spark copies and no Smoke copies. The tests follow
 * particular copies by pointer to show the order in which they are reused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "level_objects/DestroySFXPool.h"
#include "level_objects/ObjectPoolManager.h"
#include "level_objects/Pool.h"
#include "support/TestEngine.h"

namespace {

std::shared_ptr<engine::Template> MakeTemplate(const std::string& name) {
  auto root = std::make_unique<engine::GameObject>(name);
  // Away from the origin on purpose: a parked copy found at zero shows that the pool resets the
  // position instead of keeping the template's.
  root->GetTransform().SetPosition({7, 7, 0});
  return std::make_shared<engine::Template>("Effects/" + name, std::move(root));
}

struct PoolTest : ::testing::Test {
  test::TestEngine engine;
  std::shared_ptr<engine::Template> spark = MakeTemplate("Spark");
  std::shared_ptr<engine::Template> smoke = MakeTemplate("Smoke");
  Pool* pool = nullptr;

  void SetUp() override {
    // The manager comes before the pool, which is later looked up in it by name.
    engine->CreateGameObject("Pools")->AddComponent<ObjectPoolManager>();
    MakePool("Effects", {{spark, 2}, {smoke, 0}});
  }
  Pool* MakePool(const std::string& name,
                 std::vector<std::pair<std::shared_ptr<engine::Template>, int>> entries) {
    // Built detached so that the options are set before the pool's creation step.
    auto object = std::make_unique<engine::GameObject>(name);
    auto* created = object->AddComponent<Pool>();
    for (auto& [t, count] : entries) {
      PoolOptions options;
      options.template_ = t;
      options.count = count;
      created->_PoolOptions.push_back(options);
    }
    // Ownership passes to the engine. The created pointer stays valid, because only the unique_ptr
    // moves and not the object.
    engine->Adopt(std::move(object));
    // Only the first pool made is kept in the fixture; later calls return theirs without replacing
    // it.
    if (!pool) pool = created;
    return created;
  }
  PoolOptions& Sparks() { return pool->_PoolOptions[0]; }
};

TEST_F(PoolTest, MakesCopiesInAdvanceAndGrowsByOneWhenNothingIsParked) {
  ASSERT_EQ(ObjectPoolManager::instance->GetPool("Effects"), pool);
  // A separate list, so both copies can still be compared after spawning has emptied the pool's
  // own.
  const auto parked = Sparks().Inactive();
  ASSERT_EQ(parked.size(), 2u);
  for (const auto& copy : parked) {
    EXPECT_EQ(copy->Name(), "Spark");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), &pool->Owner());
    EXPECT_EQ(copy->GetTransform().Position(), (engine::Vector3{0, 0, 0}));
  }
  // Smoke was given a count of 0, so nothing is made for it in advance.
  EXPECT_TRUE(pool->_PoolOptions[1].Inactive().empty());

  engine::GameObject* first = pool->Spawn("Spark", {1, 2, 0}, 30);
  // Spawning by template draws on the same entry as spawning by name. Parked copies leave from the
  // front, and the third call finds none and makes a new one.
  engine::GameObject* second = pool->Spawn(*spark, {3, 4, 0}, 0);
  engine::GameObject* third = pool->Spawn("Spark", {5, 6, 0}, 0);
  EXPECT_EQ(first, parked[0].get());
  EXPECT_EQ(second, parked[1].get());
  ASSERT_TRUE(third);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(third->Name(), "Spark");
  EXPECT_EQ(third->Parent(), &pool->Owner());
  EXPECT_TRUE(first->ActiveSelf() && third->ActiveSelf());
  EXPECT_EQ(first->GetTransform().Position(), (engine::Vector3{1, 2, 0}));
  EXPECT_FLOAT_EQ(first->GetTransform().Rotation(), 30);
  EXPECT_EQ(third->GetTransform().Position(), (engine::Vector3{5, 6, 0}));
  // The active list keeps the order of spawning, and the grown copy joins it like the others.
  ASSERT_EQ(Sparks().active.size(), 3u);
  EXPECT_EQ(Sparks().active[0], first);
  EXPECT_EQ(Sparks().active[1], second);
  EXPECT_EQ(Sparks().active[2], third);
}

TEST_F(PoolTest, AReturnedCopyIsReusedAtTheNewPlace) {
  engine::GameObject* copy = pool->Spawn("Spark", {1, 1, 0}, 0);
  engine::GameObject* holder = engine->CreateGameObject("Holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  pool->DeSpawn(*copy);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_TRUE(Sparks().active.empty());
  // A returned copy goes to the back of the parked list, so this call uses up the one ahead of it
  // and the next must yield the returned copy.
  pool->Spawn("Spark", {0, 0, 0}, 0);  // the other parked copy comes first

  engine::GameObject* local = pool->SpawnLocal(*spark, {1, 2, 0}, 45, holder->GetTransform());
  EXPECT_EQ(local, copy);
  EXPECT_EQ(local->Parent(), holder);
  // The position is relative to the holder at x = 10, so 1 becomes 11 in world space.
  EXPECT_EQ(local->GetTransform().Position(), (engine::Vector3{11, 2, 0}));
  EXPECT_FLOAT_EQ(local->GetTransform().LocalRotation(), 45);

  // Back home under the pool on return.
  pool->DeSpawn(*local);
  // Returning also undoes the change of parent; otherwise the copy would stay under the holder and
  // share its fate.
  EXPECT_EQ(local->Parent(), &pool->Owner());
}

TEST_F(PoolTest, UnknownTemplatesAndStrangersAreRefusedWithAnError) {
  EXPECT_EQ(pool->Spawn("spark", {0, 0, 0}, 0), nullptr);  // names match case-sensitively
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error, "Gameobject does not exist in list Pool!"));
  auto stranger = MakeTemplate("Stranger");
  EXPECT_EQ(pool->Spawn(*stranger, {0, 0, 0}, 0), nullptr);
  // One message comes from the misspelled name and one from the template the pool does not hold.
  EXPECT_EQ(engine.CountLogged("Gameobject does not exist in list Pool!"), 2);

  // This copy belongs to the pool but is not active, so returning it is refused just as it is for
  // an outsider.
  engine::GameObject* parkedCopy = Sparks().Inactive()[0].get();
  pool->DeSpawn(*parkedCopy);
  engine::GameObject* outsider = engine->CreateGameObject("Outsider");
  pool->DeSpawn(*outsider);
  EXPECT_TRUE(
      engine.Logged(engine::LogLevel::Error, "Gameobject Spark does not exist in active list!"));
  EXPECT_TRUE(
      engine.Logged(engine::LogLevel::Error, "Gameobject Outsider does not exist in active list!"));
  // Still two: the refused return did not park the copy a second time.
  EXPECT_EQ(Sparks().Inactive().size(), 2u);
  EXPECT_TRUE(outsider->ActiveSelf());
}

TEST_F(PoolTest, DeActiveAllReturnsEveryCopyOfEveryTemplate) {
  std::vector<engine::GameObject*> copies;
  // The third Spark exceeds the two made in advance, so a grown copy is returned as well.
  for (int i = 0; i < 3; ++i) copies.push_back(pool->Spawn("Spark", {0, 0, 0}, 0));
  copies.push_back(pool->Spawn("Smoke", {0, 0, 0}, 0));
  pool->DeActiveAll();
  for (const auto& options : pool->_PoolOptions) EXPECT_TRUE(options.active.empty());
  for (auto* copy : copies) EXPECT_FALSE(copy->ActiveSelf());
  // The grown copy stays in the pool, which does not shrink back to two.
  EXPECT_EQ(Sparks().Inactive().size(), 3u);
  // Returned last to first: the newest copy is parked first and reused first.
  EXPECT_EQ(Sparks().Inactive()[0], copies[2]);
}

TEST_F(PoolTest, ASecondPoolWithATakenNameIsNotRegistered) {
  Pool* twin = MakePool("Effects", {});
  // The name still leads to the first pool; the second exists but cannot be found this way.
  EXPECT_EQ(ObjectPoolManager::instance->GetPool("Effects"), pool);
  EXPECT_NE(twin, pool);
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error, "A pool named Effects is already registered"));
}

TEST_F(PoolTest, APooledEffectPlaysAndGoesBackToItsPoolASecondLater) {
  auto root = std::make_unique<engine::GameObject>("Burst");
  auto* sfx = root->AddComponent<DestroySFXPool>();
  auto* particles = root->AddComponent<engine::ParticleSystem>();
  // This points at the template's particle system. The copy must refer to its own, which the
  // IsPlaying check on the copy confirms.
  sfx->particles = {particles};
  auto burst = std::make_shared<engine::Template>("Effects/Burst", std::move(root));
  // The pool must carry this name, since the effect goes back to the pool known by it.
  Pool* sfxPool = MakePool(DestroySFXPool::kPoolName, {{burst, 1}});

  engine::GameObject* copy = sfxPool->Spawn("Burst", {2, 0, 0}, 0);
  ASSERT_TRUE(copy);
  copy->GetComponent<DestroySFXPool>()->Active();
  EXPECT_TRUE(copy->GetComponent<engine::ParticleSystem>()->IsPlaying());
  engine->GetTime().SetTimeScale(0);  // the return runs on real time
  // 0.9 s and then 1.1 s in total bracket the one-second return.
  engine->RunSeconds(0.9);
  EXPECT_TRUE(copy->ActiveSelf());
  engine->RunSeconds(0.2);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_TRUE(sfxPool->_PoolOptions[0].active.empty());
  EXPECT_EQ(sfxPool->_PoolOptions[0].Inactive().size(), 1u);
}

}  // namespace
