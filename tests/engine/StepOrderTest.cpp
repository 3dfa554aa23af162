/*
 * Runs small scenes frame by frame and compares the order in which component steps happen. Stepper
 * writes its steps to a journal owned by the test and can run a hook in the middle of a pass,
 * which is how components get made or shown while the engine is stepping. The ordering tests
 * change the shared component registry and rely on their fixture to undo that. Thrower and
 * FailLater raise errors on purpose, to show that a failure is logged with its object while the
 * rest of the frame goes on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ExecutionOrder.h"
#include "engine/tween/Tweening.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;
using ::testing::HasSubstr;

using Journal = std::vector<std::string>;

// Notes its steps as "<name>.<step>"; a hook per step lets a test act inside a pass.
class Stepper : public Component {
 public:
  // Not owned: the journal must outlive the stepping. While this is null no steps are noted, but
  // hooks still run.
  Journal* journal = nullptr;
  std::string name;
  std::function<void()> inFirst, inPhysics, inUpdate, inLate;

 protected:
  void OnFirstFrame() override { Step("first", inFirst); }
  void OnPhysicsStep() override { Step("physics", inPhysics); }
  void OnUpdate() override { Step("update", inUpdate); }
  void OnLateUpdate() override { Step("late", inLate); }

 private:
  // The entry is written before the hook runs, so whatever the hook causes appears after it. The
  // hook is emptied before it is called, so it acts once: a hook that makes "b" in the first frame
  // does not make a second one in the next.
  void Step(const char* step, std::function<void()>& hook) {
    if (journal) journal->push_back(name + "." + step);
    if (auto run = std::exchange(hook, nullptr)) run();
  }
};
// A type of its own, because execution order is set per registered type and not per component.
class EarlyStepper : public Stepper {};
engine::ComponentRegistration<Stepper> stepperRegistration("Stepper");
engine::ComponentRegistration<EarlyStepper> earlyRegistration("EarlyStepper");

// The journal and name are filled in after the component has joined its object, so the caller must
// add steppers before running the frame it wants noted.
template <class T = Stepper>
T* AddStepper(Engine& engine, Journal& journal, const std::string& name) {
  T* stepper = engine.CreateGameObject(name)->AddComponent<T>();
  stepper->journal = &journal;
  stepper->name = name;
  return stepper;
}

// The dot is part of the prefix, so "early" does not also pick up the entries of "early2".
Journal StepsOf(const Journal& journal, const std::string& name) {
  Journal mine;
  for (const auto& entry : journal)
    if (entry.starts_with(name + ".")) mine.push_back(entry);
  return mine;
}

// A component made inside any pass gets its first frame before any other step of its own.
TEST(StepOrder, ComponentMadeInsideAPassGetsItsFirstFrameBeforeItsOtherSteps) {
  for (const char* pass : {"first", "physics", "update", "late"}) {
    SCOPED_TRACE(pass);
    Journal journal;
    test::TestEngine engine;
    // With a fixed step set, the physics pass takes part too; the second frame is expected to hold
    // exactly one physics step.
    engine->GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    Stepper* a = AddStepper(*engine, journal, "a");
    std::function<void()> makeB = [&] { AddStepper(*engine, journal, "b"); };
    std::string step = pass;
    (step == "first"     ? a->inFirst
     : step == "physics" ? a->inPhysics
     : step == "update"  ? a->inUpdate
                         : a->inLate) = makeB;
    engine->Frame();
    // Even when "b" is made in the first-frame pass, the earliest one, it waits for the next
    // frame.
    EXPECT_THAT(StepsOf(journal, "b"), ::testing::IsEmpty());
    engine->Frame();
    EXPECT_EQ(StepsOf(journal, "b"), (Journal{"b.first", "b.physics", "b.update", "b.late"}));
  }
}

// Once shown in the update pass, "b" misses the rest of that pass but joins the late pass of the
// same frame. It was made before "a" yet now steps after it, since being shown again puts it at
// the end. There is no second "b.first", as it had its first frame before it was hidden.
TEST(StepOrder, ComponentShownAgainInsideAPassStepsFromTheNextPass) {
  Journal journal;
  test::TestEngine engine;
  engine->GetTime().SetFixedDeltaTime(0);  // no physics steps
  Stepper* b = AddStepper(*engine, journal, "b");
  Stepper* a = AddStepper(*engine, journal, "a");
  engine->Frame();
  b->Owner().SetActive(false);
  a->inUpdate = [&] { b->Owner().SetActive(true); };
  journal.clear();
  engine->Frame();
  EXPECT_EQ(journal, (Journal{"a.update", "a.late", "b.late"}));
}

// The registry is shared by the whole process, so an order left behind would leak into other
// tests. The destructor also runs after a failed assertion, which a reset at the end of the test
// body would not.
struct ExecutionOrderFixture : ::testing::Test {
  ~ExecutionOrderFixture() override { ComponentRegistry::Get().ResetExecutionOrders(); }
};

TEST_F(ExecutionOrderFixture, LowerOrderStepsFirstWhateverTheOrderOfCreation) {
  Journal journal;
  test::TestEngine engine;
  engine->GetTime().SetFixedDeltaTime(0);  // no physics steps
  // Set before any stepper exists. Steppers without a setting keep order 0, so -10 comes first.
  ASSERT_TRUE(ComponentRegistry::Get().SetExecutionOrder("EarlyStepper", -10));
  AddStepper(*engine, journal, "late1");
  AddStepper<EarlyStepper>(*engine, journal, "early");
  AddStepper(*engine, journal, "late2");
  engine->Frame();
  // A pass runs through all components before the next pass begins, and equal orders keep the
  // order of creation: late1 before late2.
  EXPECT_EQ(journal, (Journal{"early.first", "late1.first", "late2.first", "early.update",
                              "late1.update", "late2.update", "early.late", "late1.late",
                              "late2.late"}));
  // One that joins later still steps before the others.
  journal.clear();
  // "early2" goes behind "early", which has the same order, but ahead of both order 0 steppers
  // that were there before it. Only "early2" has a first frame left to run.
  AddStepper<EarlyStepper>(*engine, journal, "early2");
  engine->Frame();
  EXPECT_EQ(journal, (Journal{"early2.first", "early.update", "early2.update", "late1.update",
                              "late2.update", "early.late", "early2.late", "late1.late",
                              "late2.late"}));
}

TEST_F(ExecutionOrderFixture, OrdersComeFromTheSettingsFileAndBadEntriesAreReported) {
  test::TempDir dir;
  auto file = dir.Path() / "ExecutionOrder.json";
  // One good entry beside two bad ones: the good order must be applied although the others are
  // refused, and "Stepper" must stay at 0.
  std::ofstream(file) << R"({"EarlyStepper": -5, "NoSuchType": 3, "Stepper": "first"})";
  test::TestEngine engine;
  LoadExecutionOrder(file, engine->GetLog());
  EXPECT_EQ(ComponentRegistry::Get().Find("EarlyStepper")->executionOrder, -5);
  EXPECT_EQ(ComponentRegistry::Get().Find("Stepper")->executionOrder, 0);
  EXPECT_TRUE(engine.Logged(LogLevel::Error,
                            file.string() + ": unknown component type \"NoSuchType\""));
  EXPECT_TRUE(
      engine.Logged(LogLevel::Error, file.string() + ": the order of \"Stepper\" is not an integer"));
}

TEST_F(ExecutionOrderFixture, TheShippedSettingsBuildTheLevelListBeforeTheScreenController) {
  test::TestEngine engine;  // reads the game's own settings
  const ComponentType* list = ComponentRegistry::Get().Find("ListLevel");
  const ComponentType* screens = ComponentRegistry::Get().Find("UIController");
  ASSERT_TRUE(list && screens);
  // Only the relation is checked, so the numbers in the settings can change as long as the list
  // still comes first.
  EXPECT_LT(list->executionOrder, screens->executionOrder);
}

// Throws from a chosen step; the next component must still get all of its own.
class Thrower : public Component {
 public:
  std::string failIn;

 protected:
  void OnFirstFrame() override { Fail("first"); }
  void OnUpdate() override { Fail("update"); }
  void OnLateUpdate() override { Fail("late"); }

 private:
  // The text thrown here comes back at the end of the log line, which ties the logged error to the
  // step that failed.
  void Fail(const std::string& step) {
    if (step == failIn) throw std::runtime_error("broken " + step);
  }
};

TEST(FaultyCallbacks, AThrowingStepIsLoggedWithItsPathAndTheFrameGoesOn) {
  for (const char* step : {"first", "update", "late"}) {
    SCOPED_TRACE(step);
    Journal journal;
    test::TestEngine engine;
    // Nested so that the log has to give the whole path, "Level/Saw", and not just the object's
    // name.
    GameObject* parent = engine->CreateGameObject("Level");
    GameObject* child = engine->CreateGameObject("Saw", parent);
    child->AddComponent<Thrower>()->failIn = step;
    // Added after the Thrower, so in each pass it steps behind the failure and would lose its step
    // if the error ended the pass.
    AddStepper(*engine, journal, "after");
    engine->Frame();
    EXPECT_EQ(journal, (Journal{"after.first", "after.update", "after.late"}));
    std::string method = std::string(step) == "first"    ? "OnFirstFrame"
                         : std::string(step) == "update" ? "OnUpdate"
                                                         : "OnLateUpdate";
    EXPECT_TRUE(engine.Logged(LogLevel::Error, "Thrower on Level/Saw failed in " + method +
                                                   ": broken " + step));
  }
}

TEST(StepOrder, ObjectsShownAndHiddenWhileTimeIsFrozenStepInShownOrderOnceItRuns) {
  test::TestEngine engine;
  Journal journal;
  Stepper* a = AddStepper(*engine, journal, "A");
  AddStepper(*engine, journal, "B");
  engine->Frame();
  engine->GetTime().SetTimeScale(0);  // no physics step runs: nothing closes its list's holes
  // Hiding and showing moves "A" behind "B" each time. A frame on every hundredth round, 20 in
  // all, lets the other passes run in between while physics stands still.
  for (int i = 0; i < 2000; ++i) {
    a->Owner().SetActive(false);
    a->Owner().SetActive(true);
    if (i % 100 == 0) engine->Frame();
  }
  engine->GetTime().SetTimeScale(1);
  journal.clear();
  engine->RunFrames(3);
  Journal physics;
  for (const auto& entry : journal)
    if (entry.ends_with(".physics")) physics.push_back(entry);
  // Without this the loop below could pass on an empty list.
  ASSERT_GE(physics.size(), 2u);
  // Entries are read in pairs, one pair per physics step; the bound keeps physics[i + 1] inside
  // the list.
  for (size_t i = 0; i + 1 < physics.size(); i += 2) {
    EXPECT_EQ(physics[i], "B.physics");  // A was shown again after B
    EXPECT_EQ(physics[i + 1], "A.physics");
  }
}

// The wait moves the throw out of StartRoutine and into a later frame, where the engine resumes
// the routine and has to catch it.
Routine FailLater() {
  co_await NextFrame();
  throw std::runtime_error("lost its target");
}

TEST(FaultyCallbacks, ThrowingTweenAndRoutineCallbacksAreLoggedWithTheirObject) {
  test::TestEngine engine;
  GameObject* hint = engine->CreateGameObject("Hint");
  GameObject* hand = engine->CreateGameObject("Hand", hint);
  tween::Scale(hand->GetTransform(), 2.0f, 0.1f).OnComplete([] {
    throw std::runtime_error("no sprite");
  });
  bool otherDone = false;
  // Same length as the throwing tween and started after it, so its callback must still run once
  // the first one has failed.
  tween::Scale(hint->GetTransform(), 2.0f, 0.1f).OnComplete([&] { otherDone = true; });
  // Its failIn is empty and matches no step, so this Thrower just hosts the routine and gives the
  // log a type name.
  hand->AddComponent<Thrower>()->StartRoutine(FailLater());
  engine->RunFrames(10);
  EXPECT_TRUE(otherDone);
  EXPECT_TRUE(
      engine.Logged(LogLevel::Error, "A callback of a tween of Hint/Hand failed: no sprite"));
  EXPECT_TRUE(engine.Logged(LogLevel::Error,
                            "A timed routine of Thrower on Hint/Hand failed: lost its target"));
}

}  // namespace
