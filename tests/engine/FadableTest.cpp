/*
 * Runs a short fade on one object for each kind of picture and checks that it ends at the alpha
 * that was asked for. A table pairs a name with a function that adds the component and hands it
 * back as a Fadable, so one loop body serves four unrelated types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// What a fade in a template finds on its object: each kind of picture fades.
TEST(Fadable, ImagesTextsCanvasGroupsAndSpritesFadeFromATemplateAnimation) {
  struct Case {
    const char* name;
    std::function<Fadable*(GameObject&)> add;
  };
  const Case cases[] = {
      {"image", [](GameObject& o) -> Fadable* { return o.AddComponent<UiImage>(); }},
      {"text", [](GameObject& o) -> Fadable* { return o.AddComponent<Text>(); }},
      {"canvas group", [](GameObject& o) -> Fadable* { return o.AddComponent<CanvasGroup>(); }},
      {"sprite", [](GameObject& o) -> Fadable* { return o.AddComponent<SpriteRenderer>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine engine;
    GameObject* object = engine->CreateGameObject(c.name);
    Fadable* fadable = c.add(*object);
    auto* fade = object->AddComponent<TweenAnimation>();
    fade->animationType = TweenAnimationType::Fade;
    fade->endValueFloat = 0.25f;
    fade->duration = 0.5f;
    // Nothing here calls a play method, so the animation has to start by itself. Running 0.6 s
    // passes its 0.5 s duration, and the alpha must then rest at the end value.
    engine->RunSeconds(0.6);
    EXPECT_FLOAT_EQ(fadable->Alpha(), 0.25f);
    EXPECT_FALSE(engine.Logged(LogLevel::Warning,
                               std::string("TweenAnimation \"\" on ") + c.name + ": nothing to fade"));
  }
}

}  // namespace
