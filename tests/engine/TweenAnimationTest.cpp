/*
 * Tests the component that plays a tween described by data fields. Animations are built as a
 * template would build them, from JSON through the component registry, then run by letting engine
 * time pass. The tests start them by id, by Restart or through autoplay, and read the result from
 * the transform or from a Fadable part. Removing the component has to end its tween too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweening.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct TweenAnimationFixture : ::testing::Test {
  test::TestEngine engine;
  // Made by the engine declared above, so the two must keep this order.
  GameObject* button = engine->CreateGameObject("settingButton");

  // Adds the component as a template would: by its registered name and field names.
  TweenAnimation* AddFromData(GameObject* object, const char* fields) {
    const ComponentType* type = ComponentRegistry::Get().Find("TweenAnimation");
    EXPECT_NE(type, nullptr);
    // The component is on its own until its fields are filled; it joins the object last, so it
    // already has its settings by then.
    std::unique_ptr<Component> component = type->Create();
    LoadContext context;
    nlohmann::json data = nlohmann::json::parse(fields);
    for (const auto& [name, value] : data.items()) {
      const FieldInfo* field = type->FindField(name);
      // A fatal assertion cannot be used in a function that returns a value, so an unknown name is
      // recorded as a failure and then skipped by the check below.
      EXPECT_NE(field, nullptr) << name;
      if (field) field->read(*component, value, context);
    }
    // The cast relies on the component having been made by the type registered as
    // "TweenAnimation".
    return static_cast<TweenAnimation*>(object->AddComponent(std::move(component)));
  }
};

TEST_F(TweenAnimationFixture, ReadsItsEditorFields) {
  TweenAnimation* animation = AddFromData(button, R"({
      "id": "In", "animationType": "Scale", "endValueV3": [0, 0, 0], "duration": 0.25,
      "delay": 0.1, "easeType": "OutBack", "loops": 2, "loopType": "Yoyo",
      "autoPlay": false, "isRelative": true, "endValueFloat": 0.5})");
  EXPECT_EQ(animation->id, "In");
  EXPECT_EQ(animation->animationType, TweenAnimationType::Scale);
  EXPECT_FLOAT_EQ(animation->duration, 0.25f);
  EXPECT_FLOAT_EQ(animation->delay, 0.1f);
  EXPECT_EQ(animation->easeType, Ease::OutBack);
  EXPECT_EQ(animation->loops, 2);
  EXPECT_EQ(animation->loopType, LoopType::Yoyo);
  EXPECT_FALSE(animation->autoPlay);
  EXPECT_TRUE(animation->isRelative);
  EXPECT_FLOAT_EQ(animation->endValueFloat, 0.5f);

  LoadContext context;
  // An ease name that is not known must be refused with an error, not quietly replaced by a
  // default.
  EXPECT_THROW(ComponentRegistry::Get()
                   .Find("TweenAnimation")
                   ->FindField("easeType")
                   ->read(*animation, "OutWobble", context),
               FieldError);
}

TEST_F(TweenAnimationFixture, RestartByIdPlaysOnlyThatAnimation) {
  // A settings button that grows with "Out" and shrinks with "In".
  button->GetTransform().SetLocalScale({0, 0, 0});
  AddFromData(button, R"({"id": "Out", "animationType": "Scale", "endValueV3": [1, 1, 1],
                          "duration": 0.5, "easeType": "OutBack", "autoPlay": false})");
  AddFromData(button, R"({"id": "In", "animationType": "Scale", "endValueV3": [0, 0, 0],
                          "duration": 0.5, "autoPlay": false})");
  // A full second is longer than either animation, so any movement would show: with autoPlay off,
  // neither starts by itself.
  engine->RunSeconds(1);
  EXPECT_EQ(button->GetTransform().LocalScale(), (Vector3{0, 0, 0}));

  // The result counts the animations started under this id; both sit on the same object, so the id
  // has to tell them apart.
  EXPECT_EQ(TweenAnimation::RestartById(*button, "Out"), 1);
  engine->RunSeconds(0.25);
  // Halfway through, a linear rise from 0 to 1 would stand at 0.5; OutBack must be ahead of that.
  EXPECT_GT(button->GetTransform().LocalScale().x, 0.5f);
  engine->RunSeconds(0.25);
  EXPECT_EQ(button->GetTransform().LocalScale(), (Vector3{1, 1, 1}));

  EXPECT_EQ(TweenAnimation::RestartById(*button, "In"), 1);
  engine->RunSeconds(0.5);
  EXPECT_EQ(button->GetTransform().LocalScale(), (Vector3{0, 0, 0}));
  // An unknown id starts nothing and is no error.
  EXPECT_EQ(TweenAnimation::RestartById(*button, "Sideways"), 0);
}

TEST_F(TweenAnimationFixture, AutoPlaysAndRestartsFromItsFirstStartWithoutDrift) {
  button->GetTransform().SetLocalPosition({1, 0, 0});
  // Relative, so the end is the start plus the value: 1 + 2 = 3.
  TweenAnimation* slide = AddFromData(button, R"({"id": "slide", "animationType": "LocalMove",
      "endValueV3": [2, 0, 0], "duration": 0.5, "isRelative": true, "easeType": "Linear"})");
  engine->RunSeconds(0.25);  // the first frame started it
  // Half the time would give 2 on a linear path. The looser bound leaves room for the frame in
  // which the slide began.
  EXPECT_GT(button->GetTransform().LocalPosition().x, 1.5f);
  engine->RunSeconds(0.5);
  EXPECT_EQ(button->GetTransform().LocalPosition(), (Vector3{3, 0, 0}));

  slide->Restart();
  // Restart puts the object back at once, before any frame runs. The second run then ends at 3
  // again; starting from where the first one ended would give 5.
  EXPECT_EQ(button->GetTransform().LocalPosition(), (Vector3{1, 0, 0}));
  engine->RunSeconds(0.5);
  EXPECT_EQ(button->GetTransform().LocalPosition(), (Vector3{3, 0, 0}));
}

// The smallest part that can be faded: it keeps the value it is given, so the test can read back
// what the tween wrote.
class Panel : public Component, public Fadable {
 public:
  float alpha = 1;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

TEST_F(TweenAnimationFixture, FadesTheFadablePartOrSaysThereIsNone) {
  Panel* panel = button->AddComponent<Panel>();
  AddFromData(button, R"({"id": "hide", "animationType": "Fade", "endValueFloat": 0,
                          "duration": 0.5, "autoPlay": false})");
  TweenAnimation::RestartById(*button, "hide");
  engine->RunSeconds(0.5);
  EXPECT_EQ(panel->alpha, 0);

  GameObject* bare = engine->CreateGameObject("bare");
  AddFromData(bare, R"({"id": "hide", "animationType": "Fade", "autoPlay": false})");
  // The animation is found by its id and counted even though the object has no part to fade; the
  // warning is what tells of it.
  EXPECT_EQ(TweenAnimation::RestartById(*bare, "hide"), 1);
  EXPECT_TRUE(engine.Logged(LogLevel::Warning, "TweenAnimation \"hide\" on bare: nothing to fade"));
}

TEST_F(TweenAnimationFixture, RemovingTheComponentStopsItsTween) {
  TweenAnimation* spin = AddFromData(button, R"({"animationType": "LocalRotate",
      "endValueFloat": 90, "duration": 1})");
  engine->RunSeconds(0.25);
  // Playing must be under way here, or the angle would stand still later for the wrong reason.
  ASSERT_TRUE(spin->Playing().IsActive());
  engine->Destroy(spin);
  engine->RunFrames(1);  // gone at the end of this frame
  // Read after the frame that removes the component, since the tween may still move the object
  // until then.
  float reached = button->GetTransform().LocalRotation();
  engine->RunSeconds(1);
  EXPECT_EQ(button->GetTransform().LocalRotation(), reached);
  // Short of the full 90 degrees, which shows that the tween was cut off and had not simply
  // finished.
  EXPECT_LT(reached, 90);
}

}  // namespace
