#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

// Swings an object between two angles for as long as it lives, each swing
// easing out of one limit and into the other.
class Pendulum : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rotationObj;
  float moveTime = 0;  // seconds from one limit to the other
  float leftAngle = 0;
  float rightAngle = 0;

  static void Describe(engine::FieldList<Pendulum>& f);

  bool IsClockwise() const { return isClockwise; }

 protected:
  void OnFirstFrame() override;

 private:
  void Swing(float time);

  bool isClockwise = false;
};
