/*
 * Declares the walls and a shared instance that points to the component created last.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Colliders2D.h"
#include "engine/resources/ComponentRegistry.h"

// Four thin walls along the edges of the visible area.
class ScreenCollider : public engine::Component {
 public:
  // Each wall is centred on its edge, so half of this, 0.025, reaches into the view.
  static constexpr float kThickness = 0.05f;

  static engine::Ref<ScreenCollider> instance;

  engine::Ref<engine::BoxCollider2D> topCollider;
  engine::Ref<engine::BoxCollider2D> bottomCollider;
  engine::Ref<engine::BoxCollider2D> leftCollider;
  engine::Ref<engine::BoxCollider2D> rightCollider;

  static void Describe(engine::FieldList<ScreenCollider>& f);

  // Call this again after the screen or camera size changes; nothing here watches for it.
  void LoadScreenCollider();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};
