/*
 * Checks when the engine calls each lifecycle step, how objects are found, destroyed or kept, and
 * how transforms combine through parents. A recording component appends its steps to a journal
 * owned by the test, and the test compares that journal with the expected order after adopting,
 * activating or destroying objects and running frames. The journal is declared before the engine,
 * because shutting down still records steps into it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;

// Records every lifecycle step it receives as "<name>.<step>".
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>& journal_, std::string name_)
      : journal(&journal_), name(std::move(name_)) {}
  std::vector<std::string>* journal = nullptr;
  std::string name;
  std::function<void()> onUpdate;

  void Note(const char* step) {
    if (journal) journal->push_back(name + "." + step);
  }

 protected:
  void OnCreate() override { Note("create"); }
  void OnShow() override { Note("show"); }
  void OnFirstFrame() override { Note("first"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnUpdate() override {
    // Noted before the hook runs, so the journal shows the update ahead of whatever the hook
    // causes.
    Note("update");
    if (onUpdate) onUpdate();
  }
  void OnLateUpdate() override { Note("late"); }
  void OnHide() override { Note("hide"); }
  void OnDestroy() override { Note("destroy"); }
};

// The journal and name go through to the constructor. On a live object create and show run inside
// AddComponent, so setting them afterwards would miss both.
Recorder* AddRecorder(GameObject* object, std::vector<std::string>& journal, std::string name) {
  return object->AddComponent<Recorder>(journal, std::move(name));
}

TEST(EngineLifecycle, StepsRunInOrderAndFirstFrameWaitsForTheNextFrame) {
  std::vector<std::string> journal;  // outlives the engine, which hides everything at the end
  test::TestEngine engine;
  // The expected frame holds exactly one physics step, which depends on this length: a shorter
  // step could fit several into one frame.
  engine->GetTime().SetFixedDeltaTime(1.0f / 60.0f);
  // Fields are set before the object goes live, as the template loader does.
  auto detached = std::make_unique<GameObject>("a");
  // The object belongs to no engine yet, so adding a component runs no step. Adopt then runs
  // create and show at once, but leaves the first-frame step to the next frame.
  AddRecorder(detached.get(), journal, "a");
  EXPECT_TRUE(journal.empty());
  engine->Adopt(std::move(detached));
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.show"}));

  journal.clear();
  engine->Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.first", "a.physics", "a.update", "a.late"}));
}

TEST(EngineLifecycle, WholeSubtreeIsCreatedBeforeAnythingIsShown) {
  std::vector<std::string> journal;
  test::TestEngine engine;
  auto parent = std::make_unique<GameObject>("parent");
  AddRecorder(parent.get(), journal, "parent");
  auto child = std::make_unique<GameObject>("child");
  AddRecorder(child.get(), journal, "child");
  parent->AddChild(std::move(child));
  // Adopt goes through the tree twice, parents before children each time: once to create and once
  // to show. A component being shown can therefore count on its children having been created.
  engine->Adopt(std::move(parent));
  EXPECT_EQ(journal, (std::vector<std::string>{"parent.create", "child.create", "parent.show", "child.show"}));
}

TEST(EngineLifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  std::vector<std::string> journal;
  test::TestEngine engine;
  GameObject* object = engine->CreateGameObject("o");
  // Must come before the recorder is added, as adding it to an active object would create it at
  // once.
  object->SetActive(false);
  AddRecorder(object, journal, "o");
  engine->RunFrames(2);
  EXPECT_TRUE(journal.empty());

  object->SetActive(true);
  object->SetActive(false);
  object->SetActive(true);
  // Create happens once, on the first activation, while show and hide follow every switch.
  EXPECT_EQ(journal, (std::vector<std::string>{"o.create", "o.show", "o.hide", "o.show"}));
  journal.clear();
  engine->Frame();
  // The first-frame step is still owed after all the switching, and runs ahead of the other steps.
  EXPECT_EQ(journal.front(), "o.first");
}

TEST(EngineLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  std::vector<std::string> journal;
  test::TestEngine engine;
  GameObject* victim = engine->CreateGameObject("victim");
  AddRecorder(victim, journal, "victim");
  GameObject* killer = engine->CreateGameObject("killer");
  Recorder* k = AddRecorder(killer, journal, "killer");
  // A Ref turns false once its object is gone, which a plain pointer could not tell.
  engine::Ref<GameObject> victimRef = victim;
  // Captures locals by reference, which is fine because the hook only runs inside the Frame call
  // below.
  k->onUpdate = [&] {
    engine->Destroy(victim);
    // Still there for the rest of the frame.
    EXPECT_TRUE(victimRef);
  };
  engine->Frame();
  EXPECT_FALSE(victimRef);
  std::vector<std::string> victimSteps;
  // Keeps only the victim's steps, since the killer writes to the same journal; rfind from
  // position 0 tests for a prefix.
  for (const auto& entry : journal)
    if (entry.rfind("victim.", 0) == 0) victimSteps.push_back(entry);
  EXPECT_EQ(victimSteps.back(), "victim.destroy");
  EXPECT_EQ(victimSteps[victimSteps.size() - 2], "victim.hide");
}

TEST(EngineLifecycle, ChildOfADestroyedParentGoesWithIt) {
  test::TestEngine engine;
  GameObject* parent = engine->CreateGameObject("parent");
  GameObject* child = engine->CreateGameObject("child", parent);
  engine::Ref<GameObject> childRef = child;
  engine->Destroy(parent);
  engine->Frame();
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(engine->Roots().empty());
}

TEST(EngineLifecycle, ComponentAddedToAnActiveObjectIsCreatedAtOnce) {
  std::vector<std::string> journal;
  test::TestEngine engine;
  GameObject* object = engine->CreateGameObject();
  AddRecorder(object, journal, "late");
  EXPECT_EQ(journal, (std::vector<std::string>{"late.create", "late.show"}));
}

TEST(EngineLifecycle, FindsComponentsInSceneParentsAndChildren) {
  std::vector<std::string> journal;
  test::TestEngine engine;
  GameObject* root = engine->CreateGameObject("root");
  GameObject* child = engine->CreateGameObject("child", root);
  GameObject* grandchild = engine->CreateGameObject("grandchild", child);
  Recorder* recorder = AddRecorder(grandchild, journal, "g");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), recorder);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(), recorder);
  // The search upwards begins with the object itself: the recorder sits on the grandchild, not on
  // a parent.
  EXPECT_EQ(grandchild->GetComponentInParent<Recorder>(), recorder);
  // The path is relative to the object asked, so "root" is not part of it.
  EXPECT_EQ(root->GetTransform().Find("child/grandchild"), &grandchild->GetTransform());

  // Switching off the middle object is enough to hide the grandchild's recorder from a scene
  // search, although the grandchild itself was not touched. Passing true includes inactive
  // objects.
  child->SetActive(false);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(true), recorder);
}

TEST(EngineLifecycle, ObjectsKeptAcrossScenesSurviveClearScene) {
  test::TestEngine engine;
  GameObject* parent = engine->CreateGameObject("parent");
  GameObject* kept = engine->CreateGameObject("kept", parent);
  engine::Ref<GameObject> keptRef = kept, parentRef = parent;
  // Also detaches the object, since a child left under its parent would be destroyed along with
  // it.
  engine->KeepAcrossScenes(kept);
  EXPECT_EQ(kept->Parent(), nullptr);
  engine->ClearScene();
  // Removal waits for the end of a frame, so the references are only checked after one has run.
  engine->Frame();
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(parentRef);
}

TEST(Transform, WorldAndLocalAgreeUnderRotatedScaledParents) {
  test::TestEngine engine;
  GameObject* parent = engine->CreateGameObject("parent");
  parent->GetTransform().SetLocalPosition({2, 1, 0});
  parent->GetTransform().SetLocalRotation(90);
  parent->GetTransform().SetLocalScale({2, 2, 1});
  GameObject* child = engine->CreateGameObject("child", parent);
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (2, 1),
  // giving (2, 3).
  engine::Vector3 world = child->GetTransform().Position();
  EXPECT_NEAR(world.x, 2, 1e-5);
  EXPECT_NEAR(world.y, 3, 1e-5);

  // Setting a world position undoes the parent's steps in reverse: (-2, -1) from the parent,
  // turned back to (-1, 2), halved to a local (-0.5, 1).
  child->GetTransform().SetPosition({0, 0, 0});
  engine::Vector3 back = child->GetTransform().Position();
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);

  // Reparenting keeps the world placement.
  child->SetParent(nullptr);
  // With no parent, local values equal world values, so the scale of 2 and the turn of 90 degrees
  // that came from the parent are now the child's own.
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 0, 1e-5);
  EXPECT_NEAR(child->GetTransform().LocalScale().x, 2, 1e-5);
  EXPECT_NEAR(child->GetTransform().Rotation(), 90, 1e-4);
}

}  // namespace
