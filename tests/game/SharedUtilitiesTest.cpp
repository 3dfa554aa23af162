/*
 * Exercises helpers shared across the game: delayed actions, event dispatch, self-creating
 * singletons and the resource cache. Tests that need an engine build their own and move time by
 * hand with RunSeconds or Frame. The dispatcher tests use no engine and reach the listeners
 * through static calls. They remove each listener they add, because a handler left behind would
 * refer to locals of a finished test.
 */
#include <gtest/gtest.h>

#include "engine/resources/ComponentRegistry.h"
#include "game/EventDispacher.h"
#include "game/ResourcesCache.h"
#include "game/SingletonServices.h"
#include "game/TaskUtil.h"
#include "support/TestEngine.h"

namespace {

using engine::Component;

// An empty component is enough here: a delay only needs an owner to run on.
class Owner : public Component {};

TEST(TaskUtil, DelayRunsOnRealTimeWhileGameTimeIsFrozen) {
  test::TestEngine engine;
  auto* owner = engine->CreateGameObject()->AddComponent<Owner>();
  engine->GetTime().SetTimeScale(0);
  // Negative means not fired yet, since real time at firing is about 2.
  double firedAt = -1;
  TaskUtil::Delay(owner, [&] { firedAt = engine->GetTime().RealTime(); }, 2);
  TaskUtil::Delay(owner, nullptr, 1);  // no action: finishes without effect
  // At 1.9 s the 2 s delay is still pending; the next 0.2 s carries the clock to 2.1.
  engine->RunSeconds(1.9);
  EXPECT_LT(firedAt, 0);
  engine->RunSeconds(0.2);
  // Time advances in frames, so the action may come up to one frame, 1/60 s, away from the exact
  // moment.
  EXPECT_NEAR(firedAt, 2.0, 1.0 / 60 + 1e-9);
  // Both delays must have ended, including the one without an action.
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST(TaskUtil, DelayDiesWithItsOwner) {
  test::TestEngine engine;
  engine::GameObject* object = engine->CreateGameObject();
  auto* owner = object->AddComponent<Owner>();
  bool fired = false;
  TaskUtil::Delay(owner, [&] { fired = true; }, 0.5f);
  engine->Destroy(object);
  engine->RunSeconds(1);
  EXPECT_FALSE(fired);

  engine::GameObject* hidden = engine->CreateGameObject();
  auto* second = hidden->AddComponent<Owner>();
  TaskUtil::Delay(second, [&] { fired = true; }, 0.5f);
  // Switching the object off is enough to cancel the delay, and switching it straight back on does
  // not revive it.
  hidden->SetActive(false);
  hidden->SetActive(true);
  engine->RunSeconds(1);
  EXPECT_FALSE(fired);
}

TEST(EventDispacher, ListenersAreCalledInOrderAndRemovedLastFirst) {
  std::vector<std::string> calls;
  Callback<int> a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
  Callback<int> b = [&](int v) { calls.push_back("b" + std::to_string(v)); };
  EventDispacher<int>::AddListener("test.order", a);
  EventDispacher<int>::AddListener("test.order", b);
  // The same handler is added a second time on purpose: duplicates are kept, and each entry is
  // called.
  EventDispacher<int>::AddListener("test.order", a);
  EventDispacher<int>::Dispatch("test.order", 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

  calls.clear();
  // One call removes one entry, the latest match: a, b, a becomes a, b. Removing the first match
  // would leave b, a and fail the order check below.
  EventDispacher<int>::RemoveListener("test.order", a);
  EventDispacher<int>::Dispatch("test.order", 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));

  // A handler never added, and a name with no entry, change nothing.
  Callback<int> stranger = [&](int v) { calls.push_back("s" + std::to_string(v)); };
  calls.clear();
  EventDispacher<int>::RemoveListener("test.order", stranger);
  EventDispacher<int>::RemoveListener("test.none", a);
  EventDispacher<int>::Dispatch("test.none", 3);
  EventDispacher<int>::Dispatch("test.order", 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3"}));

  EventDispacher<int>::RemoveListener("test.order", a);
  EventDispacher<int>::RemoveListener("test.order", b);
  calls.clear();
  EventDispacher<int>::Dispatch("test.order", 4);
  EXPECT_TRUE(calls.empty());
}

TEST(EventDispacher, EachArityHasItsOwnTable) {
  int noArg = 0, twoArgs = 0;
  Callback<> none = [&] { ++noArg; };
  Callback<int, float> two = [&](int, float) { ++twoArgs; };
  // Both listeners use the same event name; the template arguments alone decide which table is
  // used.
  EventDispacher<>::AddListener("test.arity", none);
  EventDispacher<int, float>::AddListener("test.arity", two);
  EventDispacher<>::Dispatch("test.arity");
  EXPECT_EQ(noArg, 1);
  EXPECT_EQ(twoArgs, 0);
  EventDispacher<int, float>::Dispatch("test.arity", 1, 2.0f);
  EXPECT_EQ(twoArgs, 1);
  // Removing from one table leaves the other's listener in place.
  EventDispacher<>::RemoveListener("test.arity", none);
  EventDispacher<>::Dispatch("test.arity");
  EventDispacher<int, float>::Dispatch("test.arity", 1, 2.0f);
  EXPECT_EQ(noArg, 1);
  EXPECT_EQ(twoArgs, 2);
  EventDispacher<int, float>::RemoveListener("test.arity", two);
  EventDispacher<int, float>::Dispatch("test.arity", 1, 2.0f);
  EXPECT_EQ(twoArgs, 2);
}

class TestManager : public SingletonServices<TestManager> {};
engine::ComponentRegistration<TestManager> registration("TestManager");

TEST(SingletonServices, FirstRegisteredWinsAndDuplicatesRemoveThemselves) {
  test::TestEngine engine;
  engine::GameObject* first = engine->CreateGameObject("first");
  auto* manager = first->AddComponent<TestManager>();
  engine::GameObject* second = engine->CreateGameObject("second");
  second->AddComponent<TestManager>();
  // The Ref turns empty once the object is destroyed, whereas the raw pointer could not be tested
  // after that.
  engine::Ref<engine::GameObject> secondRef = second;
  // The duplicate is gone only after a frame has run, so the check has to follow it.
  engine->Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(TestManager::Instance(), manager);
  // It survives a scene change.
  engine->ClearScene();
  engine->Frame();
  EXPECT_EQ(TestManager::Instance(), manager);
}

TEST(SingletonServices, InstanceCreatesAnObjectNamedAfterTheTypeAndRefusesAfterQuit) {
  test::TestEngine engine;
  TestManager* created = TestManager::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Owner().Name(), "TestManager");
  EXPECT_EQ(TestManager::Instance(), created);

  // Destroying the live instance counts as quitting: from then on Instance logs a warning and
  // returns null instead of building a new one.
  engine->Destroy(&created->Owner());
  engine->Frame();
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Warning,
                            "[Singleton] Instance 'TestManager' already destroyed on application quit. "
                            "Won't create again - returning null."));
}

// The smallest type the cache can load. Its loader would succeed, so a null result comes from the
// lookup and not from a failed load.
struct Blob {
  static constexpr const char* kExtension = ".blob";
  static std::shared_ptr<Blob> LoadFromFile(const std::filesystem::path&, std::string_view,
                                            engine::Resources&) {
    return std::make_shared<Blob>();
  }
};

TEST(ResourcesCache, MissingResourceIsLookedUpOnce) {
  test::TestEngine engine;
  EXPECT_EQ(ResourcesCache::Load<Blob>("Nowhere/Missing"), nullptr);
  EXPECT_EQ(ResourcesCache::Load<Blob>("Nowhere/Missing"), nullptr);
  // Two loads give one message, which shows that a failed lookup is remembered too.
  EXPECT_EQ(engine.CountLogged("Resource not found: Nowhere/Missing"), 1);
}

}  // namespace
