/*
 * Copies object trees, from loaded templates and from live objects, and swaps whole scenes. The
 * main concern is the references that probe components hold: one that points inside the copied
 * tree must lead to the matching object of the copy, while one that points outside stays as it
 * was. The fixture supplies the engine, the template loading and the log lines, which are checked
 * where something is refused or left out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/TemplateProbe.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/SceneLoader.h"

namespace {

using engine::GameObject;
using test::TemplateProbe;
using ::testing::ElementsAre;

// Not registered: cloning leaves it out.
class Loose : public engine::Component {};

struct Instantiation : ::testing::Test, test::TemplateFixture {
  // Gives null when the path leads nowhere, so callers that use the result unchecked rely on the
  // shape of the loaded data.
  static GameObject* Find(const GameObject& root, std::string_view path) {
    engine::Transform* found = root.GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
  }
  // An object being destroyed can still sit in the root list, so it is skipped. The names keep the
  // root order, which the tests compare.
  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (const auto& root : engine->Roots())
      if (!root->IsDestroying()) names.push_back(root->Name());
    return names;
  }
};

TEST_F(Instantiation, CopyOfATemplateRefersToItselfAndIsCompleteWhenCreated) {
  auto rig = Load("Probe/Full");
  ASSERT_TRUE(rig);
  GameObject* parent = engine->CreateGameObject("Level");
  GameObject* copy = engine::Instantiate(*rig, parent);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_EQ(copy->Layer(), 4);
  EXPECT_EQ(copy->GetTransform().LocalRotation(), 30);

  GameObject* arm = Find(*copy, "Arm");
  GameObject* hand = Find(*copy, "Arm/Hand");
  ASSERT_TRUE(arm && hand);
  EXPECT_FALSE(arm->ActiveSelf());
  // The first probe holds the references; the second shows that a disabled state is copied. The
  // order of the components therefore has to survive the copy.
  auto probes = copy->GetComponents<TemplateProbe>();
  ASSERT_EQ(probes.size(), 2u);
  TemplateProbe& p = *probes[0];
  EXPECT_EQ(p.target.get(), arm);
  EXPECT_EQ(p.anchor.get(), &hand->GetTransform());
  EXPECT_EQ(p.partner.get(), hand->GetComponent<TemplateProbe>());
  // The empty entry stays in the list as null, so the one after it keeps its index.
  EXPECT_THAT(p.targets, ElementsAre(copy, arm, nullptr, hand));
  EXPECT_EQ(p.spawn, rig->Root().GetComponent<TemplateProbe>()->spawn);  // assets are shared
  EXPECT_FALSE(probes[1]->Enabled());
  // Links run both ways, root to hand and hand to root, so they cannot all be filled in while the
  // objects are being made one after another.
  EXPECT_EQ(hand->GetComponent<TemplateProbe>()->target.get(), copy);

  // Creation ran once, with every field and reference already in place.
  EXPECT_EQ(p.creates, 1);
  EXPECT_EQ(p.countAtCreate, 42);
  EXPECT_TRUE(p.targetLiveAtCreate);
  EXPECT_EQ(hand->GetComponent<TemplateProbe>()->creates, 0);  // under an inactive object

  // The prototype is untouched and still refers to itself.
  const TemplateProbe& original = *rig->Root().GetComponent<TemplateProbe>();
  EXPECT_EQ(original.target.get(), Find(rig->Root(), "Arm"));
  EXPECT_EQ(original.creates, 0);
}

TEST_F(Instantiation, CloningALiveObjectKeepsOutsideReferences) {
  GameObject* world = engine->CreateGameObject("World");
  GameObject* enemy = engine->CreateGameObject("Enemy");
  enemy->SetTag("Trap");
  GameObject* eye = engine->CreateGameObject("Eye", enemy);
  eye->GetTransform().SetLocalPosition({0.5f, 1});
  auto* eyeProbe = eye->AddComponent<TemplateProbe>();
  eyeProbe->SetEnabled(false);
  auto* probe = enemy->AddComponent<TemplateProbe>();
  enemy->AddComponent<Loose>();
  probe->label = "enemy";
  probe->target = world;
  probe->anchor = &world->GetTransform();
  probe->partner = eyeProbe;
  // One entry of each sort: a child of the cloned tree, an object outside it and the cloned root
  // itself. In the copy they become copiedEye, world and copy.
  probe->targets = {eye, world, enemy};

  GameObject* copy = engine::Instantiate(*enemy);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_EQ(copy->Tag(), "Trap");
  ASSERT_EQ(copy->Children().size(), 1u);
  GameObject* copiedEye = copy->Children()[0].get();
  EXPECT_EQ(copiedEye->GetTransform().LocalPosition(), (engine::Vector3{0.5f, 1, 0}));

  auto* copied = copy->GetComponent<TemplateProbe>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->label, "enemy");
  EXPECT_EQ(copied->target.get(), world);
  EXPECT_EQ(copied->anchor.get(), &world->GetTransform());
  EXPECT_EQ(copied->partner.get(), copiedEye->GetComponent<TemplateProbe>());
  EXPECT_FALSE(copied->partner->Enabled());
  EXPECT_THAT(copied->targets, ElementsAre(copiedEye, world, copy));
  EXPECT_EQ(copy->GetComponent<Loose>(), nullptr);
  // An unregistered component costs a warning, not an error, and the rest of the copy is still
  // made.
  EXPECT_THAT(Errors(), ElementsAre());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
    return line.level == engine::LogLevel::Warning &&
           line.message ==
               "Instantiate skipped a component of unregistered type Loose on \"Enemy\"";
  }));

  // The copy is independent of its original.
  copied->label = "changed";
  EXPECT_EQ(probe->label, "enemy");
  EXPECT_EQ(probe->partner.get(), eyeProbe);
}

TEST_F(Instantiation, ComponentFormReturnsTheRootComponentOrInstantiatesNothing) {
  auto leaf = Load("Probe/Leaf");
  ASSERT_TRUE(leaf);
  TemplateProbe* probe = engine::Instantiate<TemplateProbe>(*leaf);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->label, "leaf");
  EXPECT_EQ(probe->Owner().GetEngine(), engine.get());

  EXPECT_EQ(engine::Instantiate<test::TemplateTail>(*leaf), nullptr);
  // The failed call must leave no copy behind: the single Leaf among the roots comes from the
  // successful call above.
  EXPECT_THAT(Errors(), ElementsAre("Template Probe/Leaf has no TemplateTail on its root"));
  EXPECT_THAT(RootNames(), ElementsAre("Leaf"));
}

TEST_F(Instantiation, LoadSceneReplacesTheSceneButKeepsPersistentObjects) {
  engine->CreateGameObject("Old");
  GameObject* kept = engine->CreateGameObject("Services");
  engine->KeepAcrossScenes(kept);

  ASSERT_TRUE(engine::LoadScene(*engine, "Scenes/Main"));
  engine->Frame();
  EXPECT_THAT(RootNames(), ElementsAre("Services", "Main"));
  // Kept objects stand first in the root order, so the root of the new scene is the last one.
  GameObject* main = engine->Roots().back().get();
  auto* controller = Find(*main, "Controller")->GetComponent<TemplateProbe>();
  EXPECT_EQ(controller->target.get(), Find(*main, "Canvas/Menu"));
  EXPECT_TRUE(controller->targetLiveAtCreate);

  // A scene that cannot be loaded leaves the current one alone.
  EXPECT_FALSE(engine::LoadScene(*engine, "Scenes/Missing"));
  engine->Frame();
  EXPECT_THAT(RootNames(), ElementsAre("Services", "Main"));

  ASSERT_TRUE(engine::LoadScene(*engine, "Scenes/Other"));
  engine->Frame();
  // Services was marked once, before the first load, and the mark still holds for this one.
  EXPECT_THAT(RootNames(), ElementsAre("Services", "Other"));
}

}  // namespace
