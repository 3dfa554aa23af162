/*
 * Checks two ways of reaching components through an interface: the cast from a component to
 * another type it implements, and the engine's list of components of a type. Both keep earlier
 * answers, so the cast is asked twice about the same objects, and the list is read again after
 * every change to one growing scene. Probe carries the interfaces and Plain lacks them, while
 * Labels turns the list into strings whose order can be compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "support/TestEngine.h"

namespace {

using engine::Component;
using engine::GameObject;

class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual std::string Label() const = 0;
};
class Counted {
 public:
  virtual ~Counted() = default;
  // Not zero, so a cast that lands on the wrong address is likely to read something else.
  int count = 7;
};
// Its interfaces lie away from its start, so a cast must move the pointer.
class Probe : public Component, public Counted, public Tagged {
 public:
  explicit Probe(std::string label = "probe") : label_(std::move(label)) {}
  std::string Label() const override { return label_; }

 private:
  std::string label_;
};
class Plain : public Component {};

std::vector<std::string> Labels(engine::Engine& engine) {
  std::vector<std::string> labels;
  for (Tagged* tagged : engine.FindObjectsOfType<Tagged>()) labels.push_back(tagged->Label());
  return labels;
}

TEST(ComponentCastTest, FindsInterfacesAwayFromTheStartAndRefusesOtherTypes) {
  test::TestEngine engine;
  GameObject* object = engine->CreateGameObject("A");
  // Held as the base type, so the casts below have to find the interfaces at run time.
  Component* probe = object->AddComponent<Probe>("p");
  Component* plain = object->AddComponent<Plain>();
  for (int twice = 0; twice < 2; ++twice) {  // the second answer comes from what was remembered
    // The language's own cast is the yardstick; a failure ends the test here, before the next line
    // would follow a bad pointer.
    ASSERT_EQ(engine::ComponentCast<Tagged>(probe), dynamic_cast<Tagged*>(probe));
    EXPECT_EQ(engine::ComponentCast<Tagged>(probe)->Label(), "p");
    EXPECT_EQ(engine::ComponentCast<Counted>(probe)->count, 7);
    EXPECT_EQ(engine::ComponentCast<Tagged>(plain), nullptr);
    EXPECT_EQ(engine::ComponentCast<Probe>(plain), nullptr);
  }
  EXPECT_EQ(object->GetComponent<Tagged>()->Label(), "p");
}

// The remembered list of a type must follow every change of the scene at once: a stale
// one would hand out components that are hidden or already freed.
TEST(SceneQueryTest, TheListOfATypeFollowsEveryChangeOfTheScene) {
  test::TestEngine engine;
  GameObject* a = engine->CreateGameObject("A");
  a->AddComponent<Probe>("a");
  GameObject* b = engine->CreateGameObject("B");
  GameObject* c = engine->CreateGameObject("C", b);
  c->AddComponent<Probe>("c");
  GameObject* d = nullptr;
  Component* extra = nullptr;
  // This first query fills the list before anything changes. B has no Probe and so no label.
  ASSERT_EQ(Labels(*engine), (std::vector<std::string>{"a", "c"}));

  struct Change {
    const char* what;
    std::function<void()> apply;
    std::vector<std::string> expected;
  };
  // The changes build on each other: "object added" sets d and "component added" sets extra, which
  // later entries use through the captured references. Labels come parent first, then children in
  // order: with C under D the roots A, B, D give a, d, c, and A joining D as its last child gives
  // d, c, a.
  const Change changes[] = {
      {"parent hidden", [&] { b->SetActive(false); }, {"a"}},
      {"parent shown", [&] { b->SetActive(true); }, {"a", "c"}},
      {"object added", [&] { (d = engine->CreateGameObject("D"))->AddComponent<Probe>("d"); },
       {"a", "c", "d"}},
      {"moved under another", [&] { c->SetParent(d); }, {"a", "d", "c"}},
      {"moved to the roots", [&] { a->SetParent(d); }, {"d", "c", "a"}},
      {"component added", [&] { extra = b->AddComponent<Probe>("b"); }, {"b", "d", "c", "a"}},
      {"component destroyed", [&] { engine->Destroy(extra); }, {"d", "c", "a"}},
      {"object destroyed", [&] { engine->Destroy(c); }, {"d", "c", "a"}},  // at the frame's end
      {"frame ended", [&] { engine->Frame(); }, {"d", "a"}},
      {"destroyed at once", [&] { engine->DestroyImmediate(d); }, {}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    EXPECT_EQ(Labels(*engine), change.expected);
  }
}

}  // namespace
