#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ContactListener.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

// A switch the character touches to turn a hazard off, and, when allowed,
// back on again.
class FeatureSwich : public engine::Component, public engine::ContactListener {
 public:
  engine::Ref<engine::SpriteRenderer> renderer_On;
  engine::Ref<engine::SpriteRenderer> renderer_Off;
  bool enable_On_Off = false;
  engine::Ref<engine::GameObject> trap;

  static void Describe(engine::FieldList<FeatureSwich>& f);

  bool StateOn() const { return state_On; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void OnFirstFrame() override;

 private:
  void SetLook(bool on);

  bool state_On = false;
};
