#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"

class Line;

// One body of a springy line, sprung to the node before it.
class LineNode : public engine::Component, public engine::ContactListener {
 public:
  engine::Ref<engine::Rigidbody2D> rigidbody2d;
  engine::Ref<engine::SpringJoint2D> springJoint2d;
  engine::Ref<Line> line;
  bool fixedPoint = false;
  engine::Vector2 initPosition;

  void SetFixedPoint();
  void SetAnchorBody(engine::Rigidbody2D* rigidbody);
  void SetZeroVelocity();
  // How far the node has moved from its rest position.
  float GetCurrentDistance() const;

  static void Describe(engine::FieldList<LineNode>& f);

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
};
