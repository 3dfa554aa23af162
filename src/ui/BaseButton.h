#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/SceneEvent.h"

// The press animation of a button (a quick grow and shrink) with its click
// sound; completedAnimCallback is raised once the button is back at rest.
class BaseButton : public engine::Component {
 public:
  static constexpr float kStepTime = 0.05f;

  engine::SceneEvent completedAnimCallback;
  float percentScale = 110;  // the pressed size in percent, 10 to 200
  bool isSound = true;

  void ButtonClick();

  static void Describe(engine::FieldList<BaseButton>& f);

 private:
  bool isAnimRun = false;
};
