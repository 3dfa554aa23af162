#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/TestEngine.h"

namespace test {

enum class Mood { Calm, Angry };

// A component with a field of every kind templates can set. Registered as
// "TemplateProbe"; it notes what its creation step could see.
class TemplateProbe : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float delay = 0;
  std::string label;
  engine::Vector2 point;
  engine::Vector3 offset;
  engine::Color tint;
  Mood mood = Mood::Calm;
  engine::LayerIndex layer;
  engine::LayerMask mask;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<TemplateProbe> partner;
  std::shared_ptr<engine::Template> spawn;
  std::vector<engine::Ref<engine::GameObject>> targets;
  std::vector<int> steps;

  int creates = 0;
  bool targetLiveAtCreate = false;
  int countAtCreate = -1;

  static void Describe(engine::FieldList<TemplateProbe>& f);

 protected:
  void OnCreate() override;
};

// A second registered type, for components that an instance adds.
class TemplateTail : public engine::Component {
 public:
  int length = 0;
  static void Describe(engine::FieldList<TemplateTail>& f) {
    f.Field("length", &TemplateTail::length);
  }
};

// An engine with the test templates under tests/data/templates as its assets.
struct TemplateFixture {
  TemplateFixture();

  std::shared_ptr<engine::Template> Load(std::string_view name) {
    return engine->GetResources().Load<engine::Template>(name);
  }
  std::vector<std::string> Errors() const;

  TempDir data;
  std::vector<engine::LogLine> lines;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace test

template <>
struct engine::EnumNames<test::Mood> {
  static constexpr std::array<std::pair<std::string_view, test::Mood>, 2> values{
      {{"Calm", test::Mood::Calm}, {"Angry", test::Mood::Angry}}};
};
