#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "level_objects/ShowHide.h"

// The goal: a touch wins the level after a short real-time delay, showing the win pose.
class Target : public engine::Component {
 public:
  engine::Ref<ShowHide> showHidePose;
  float delayAction = 0;

  static void Describe(engine::FieldList<Target>& f);

  // Called by the character's body parts once they have blocked the level.
  virtual void Collision();
  bool IsCollision() const { return isCollision; }

 protected:
  bool isCollision = false;
};
