/*
 * Loads template files and checks the object trees they produce, or the log lines when they cannot
 * be used. The tests of good files look at the prototype directly through Root, following names
 * and references inside it without adding it to a scene. The tests of bad files compare whole
 * messages, because the file and place named there are what an author has to go by. The collected
 * log lines serve both kinds: empty of errors for a good file, exactly one for a bad one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/TemplateProbe.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using test::TemplateProbe;
using test::TemplateTail;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The fixture is built anew for each test, so each starts with its own engine and no collected
// lines.
struct TemplateLoading : ::testing::Test, test::TemplateFixture {
  // The path is relative to the given root, as in "Arm/Hand". A miss gives null, so the tests
  // assert on the result before they use it.
  GameObject* Find(const GameObject& root, std::string_view path) {
    engine::Transform* found = root.GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
  }
};

TEST_F(TemplateLoading, ReadsTheObjectTreeAndEveryFieldKind) {
  auto rig = Load("Probe/Full");
  ASSERT_TRUE(rig);
  const GameObject& root = rig->Root();
  EXPECT_EQ(root.Name(), "Rig");
  EXPECT_EQ(root.Tag(), "Player");
  EXPECT_EQ(root.Layer(), 4);
  EXPECT_EQ(root.GetTransform().LocalPosition(), (engine::Vector3{1.5f, -2, 0}));
  EXPECT_EQ(root.GetTransform().LocalRotation(), 30);
  EXPECT_EQ(root.GetTransform().LocalScale(), (engine::Vector3{2, 3, 1}));
  GameObject* arm = Find(root, "Arm");
  GameObject* hand = Find(root, "Arm/Hand");
  // Everything below follows these pointers, so the test stops here if the tree has the wrong
  // shape.
  ASSERT_TRUE(arm && hand);
  EXPECT_FALSE(arm->ActiveSelf());
  EXPECT_EQ(arm->GetTransform().LocalPosition(), (engine::Vector3{0, 1, -1}));
  EXPECT_EQ(hand->Tag(), "Untagged");

  auto probes = root.GetComponents<TemplateProbe>();
  ASSERT_EQ(probes.size(), 2u);
  const TemplateProbe& p = *probes[0];
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, 42);
  EXPECT_EQ(p.delay, 1.5f);
  EXPECT_EQ(p.label, "root probe");
  EXPECT_EQ(p.point, (engine::Vector2{1, 2}));
  EXPECT_EQ(p.offset, (engine::Vector3{3, 4, 5}));
  // Alpha is a byte scaled to the range 0 to 1: 128 becomes 128 / 255, about 0.502.
  EXPECT_EQ(p.tint, (engine::Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(p.mood, test::Mood::Angry);
  EXPECT_EQ(p.layer.value, 6);
  // One bit per layer: layers 2 and 4 give 4 + 16 = 20.
  EXPECT_EQ(p.mask.value, (1u << 2) | (1u << 4));
  // References lead to objects of this same tree, so they are compared by address and not by name.
  EXPECT_EQ(p.target.get(), arm);
  EXPECT_EQ(p.anchor.get(), &hand->GetTransform());
  EXPECT_EQ(p.partner.get(), hand->GetComponent<TemplateProbe>());
  ASSERT_TRUE(p.spawn);
  EXPECT_EQ(p.spawn->Root().Name(), "Leaf");
  // An empty entry stays in the list as null, so the entries after it keep their positions.
  EXPECT_THAT(p.targets, ElementsAre(&root, arm, nullptr, hand));
  EXPECT_THAT(p.steps, ElementsAre(3, 1, 2));
  EXPECT_TRUE(p.Enabled());
  EXPECT_FALSE(probes[1]->Enabled());
  EXPECT_EQ(probes[1]->label, "second");
  // A reference may also point upwards, from a child to the root that contains it.
  EXPECT_EQ(hand->GetComponent<TemplateProbe>()->target.get(), &root);

  // The prototype stays out of the scene.
  EXPECT_EQ(root.GetEngine(), nullptr);
  // Loading fills in the fields but does not run the creation step; that step would have raised
  // the count.
  EXPECT_EQ(p.creates, 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TemplateLoading, NestedTemplateTakesOverridesAndExtraChildren) {
  auto level = Load("Probe/Nested");
  // Prints the collected errors on failure, since a null template alone does not say what was
  // wrong.
  ASSERT_TRUE(level) << ::testing::PrintToString(Errors());
  const GameObject& root = level->Root();
  GameObject* hero = Find(root, "Hero");
  GameObject* goal = Find(root, "Goal");
  ASSERT_TRUE(hero && goal);

  EXPECT_EQ(hero->Tag(), "Player");  // kept from the nested file
  EXPECT_EQ(hero->GetTransform().LocalPosition(), (engine::Vector3{1, 2, 0}));
  auto probes = hero->GetComponents<TemplateProbe>();
  ASSERT_EQ(probes.size(), 1u);  // the override changed the existing one
  EXPECT_EQ(probes[0]->count, 7);
  EXPECT_EQ(probes[0]->label, "inner");
  // This and the anchor below sit on the same component but are looked up from different roots,
  // because one was written by the outer file and the other by the nested one.
  EXPECT_EQ(probes[0]->target.get(), goal);  // relative to the outer file
  GameObject* arm = Find(*hero, "Arm");
  ASSERT_TRUE(arm);
  EXPECT_EQ(probes[0]->anchor.get(), &arm->GetTransform());  // relative to the nested file
  ASSERT_TRUE(hero->GetComponent<TemplateTail>());
  EXPECT_EQ(hero->GetComponent<TemplateTail>()->length, 3);
  // The nested file's own child comes first, and the one added by the outer file follows it: Arm,
  // then Hat.
  ASSERT_EQ(hero->Children().size(), 2u);
  EXPECT_EQ(hero->Children()[1]->Name(), "Hat");
  // The outer file can also refer to a component inside the nested instance, here the very one it
  // changed.
  EXPECT_EQ(root.GetComponent<TemplateProbe>()->partner.get(), probes[0]);

  // A second instance of the same file is a copy of its own, untouched by the first's overrides.
  GameObject* plain = Find(root, "Partner");
  ASSERT_TRUE(plain);
  TemplateProbe* other = plain->GetComponent<TemplateProbe>();
  // The first instance has 7 here. A shared component would show that value instead of the file's
  // own 1.
  EXPECT_EQ(other->count, 1);
  EXPECT_EQ(other->target.get(), Find(*plain, "Arm"));
  EXPECT_EQ(plain->GetTransform().LocalPosition(), (engine::Vector3{9, 9, 0}));
  EXPECT_FALSE(plain->GetComponent<TemplateTail>());
  // A second entry of a type changes a second component, here a new one.
  auto plainProbes = plain->GetComponents<TemplateProbe>();
  ASSERT_EQ(plainProbes.size(), 2u);
  // The two entries fill separate lists, so the second neither replaces nor extends the targets of
  // the first.
  EXPECT_THAT(plainProbes[0]->targets, ElementsAre(goal));
  EXPECT_THAT(plainProbes[1]->targets, ElementsAre(&root, goal));
}

TEST_F(TemplateLoading, EachFaultIsOneErrorNamingFileAndPlace) {
  // Places are paths into the JSON with indexes counted from 0, so /children/1/components/0 is the
  // first component of the second child. A fault in a nested file is reported from the outside in:
  // first the outer file and the entry that nests it, then the inner file and its own place. The
  // last case reaches the same file by a path with "..", which must still count as a cycle.
  const std::pair<const char*, const char*> cases[] = {
      {"Errors/UnknownType",
       "Could not load template Errors/UnknownType.json at /children/1/components/0/type: "
       "unknown component type \"NoSuchThing\""},
      {"Errors/UnknownField",
       "Could not load template Errors/UnknownField.json at /components/0/delya: "
       "unknown field \"delya\" of TemplateProbe"},
      {"Errors/UnknownKey",
       "Could not load template Errors/UnknownKey.json at /postion: unknown key \"postion\""},
      {"Errors/WrongType",
       "Could not load template Errors/WrongType.json at /children/0/components/0/delay: "
       "expected a number, got a string"},
      {"Errors/WrongElement",
       "Could not load template Errors/WrongElement.json at /components/0/steps/2: "
       "expected a whole number, got a string"},
      {"Errors/MissingRef",
       "Could not load template Errors/MissingRef.json at /components/0/targets/1: "
       "no object \"Nobody\" in this template"},
      {"Errors/BadNested",
       "Could not load template Errors/BadNested.json at /children/0/template: in template "
       "Errors/WrongType.json at /children/0/components/0/delay: expected a number, got a string"},
      {"Errors/MissingNested",
       "Could not load template Errors/MissingNested.json at /children/0/template: "
       "no template \"Errors/NotThere\""},
      {"Errors/CycleA",
       "Could not load template Errors/CycleA.json at /children/0/template: in template "
       "Errors/CycleB.json at /children/0/children/0/template: "
       "template cycle Errors/CycleA -> Errors/CycleB -> Errors/CycleA"},
      {"Errors/AliasCycle",
       "Could not load template Errors/AliasCycle.json at /children/0/template: "
       "template cycle Errors/AliasCycle -> Errors/../Errors/AliasCycle"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    // Drops the lines of the case before, so the check below sees this case alone.
    lines.clear();
    EXPECT_FALSE(Load(name));
    // Matches the whole list, so a second error that merely follows from the first would fail the
    // test as well.
    EXPECT_THAT(Errors(), ElementsAre(message));
  }
}

TEST_F(TemplateLoading, MalformedJsonNamesLineAndColumn) {
  EXPECT_FALSE(Load("Errors/Malformed"));
  ASSERT_EQ(Errors().size(), 1u);
  // Compared as a part of the message, leaving room for further detail after the position.
  EXPECT_THAT(Errors()[0], HasSubstr("Could not load template Errors/Malformed.json: "
                                     "malformed JSON, parse error at line 4, column 18"));
}

TEST_F(TemplateLoading, MissingTemplateYieldsNothingAndALogLine) {
  EXPECT_FALSE(Load("Probe/Nowhere"));
  // A missing file is a warning, unlike a fault within a file, so Errors would not show it and the
  // lines are searched directly.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
    return line.level == LogLevel::Warning && line.message == "Resource not found: Probe/Nowhere";
  }));
}

TEST_F(TemplateLoading, TemplateNamingItselfInAFieldDoesNotRecurse) {
  auto spawner = Load("Errors/SelfField");
  // The template itself still loads. Just the field that names it stays empty, because the
  // template is not finished when the field is read, and one error tells of it.
  ASSERT_TRUE(spawner);
  EXPECT_FALSE(spawner->Root().GetComponent<TemplateProbe>()->spawn);
  EXPECT_THAT(Errors(), ElementsAre("Resource Errors/SelfField refers to itself while it loads"));
}

}  // namespace
