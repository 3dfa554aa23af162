#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "engine/resources/ComponentRegistry.h"

// A water trigger: the character sinks, slowed every physics step, while any
// body part is inside.
class WaterSimulation : public engine::Component, public engine::ContactListener {
 public:
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  static void Sink(engine::Collider2D& other, bool sank);
};
