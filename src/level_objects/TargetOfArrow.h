#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "engine/resources/ComponentRegistry.h"

// A way-mark the arrow points at; passed when anything enters its trigger.
class TargetOfArrow : public engine::Component, public engine::ContactListener {
 public:
  float offset = 0;  // height of the arrow above the mark
  bool pass = false;

  static void Describe(engine::FieldList<TargetOfArrow>& f);

  void PassThisTarget() { pass = true; }
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
