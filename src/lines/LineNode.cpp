/*
 * Holds one body of a line's chain in place or springs it to its neighbour, turns it along that
 * link and measures how far it has moved. The setters configure the body and joint; the first
 * frame records the rest position and finds the owning line, which the contact sound depends on.
 */
#include "lines/LineNode.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "lines/Line.h"

namespace {
engine::ComponentRegistration<LineNode> registration("LineNode");
}  // namespace

void LineNode::Describe(engine::FieldList<LineNode>& f) {
  f.Field("rigidbody2d", &LineNode::rigidbody2d).Field("springJoint2d", &LineNode::springJoint2d);
}

void LineNode::SetFixedPoint() {
  // A kinematic body is not moved by forces, so the spring cannot pull a fixed end away.
  if (rigidbody2d) rigidbody2d->SetIsKinematic(true);
  fixedPoint = true;
}

void LineNode::SetAnchorBody(engine::Rigidbody2D* rigidbody) {
  if (!springJoint2d) return;
  // Connected before it is enabled, so a joint that was off does not start up tied to an earlier
  // body.
  springJoint2d->SetConnectedBody(rigidbody);
  springJoint2d->SetEnabled(true);
}

void LineNode::SetZeroVelocity() {
  if (rigidbody2d) rigidbody2d->SetVelocity({0, 0});
}

float LineNode::GetCurrentDistance() const {
  return engine::Vector2::Distance(GetTransform().Position().XY(), initPosition);
}

void LineNode::OnFirstFrame() {
  engine::GameObject* parent = Owner().Parent();
  // The search starts at the parent; if no Line is found there, player contacts make no sound.
  line = parent ? parent->GetComponentInParent<Line>() : nullptr;
  // Wherever the node stands on its first frame becomes the zero point of GetCurrentDistance.
  initPosition = GetTransform().Position().XY();
}

void LineNode::OnUpdate() {
  // Fixed nodes keep the rotation they already have.
  if (fixedPoint || !springJoint2d) return;
  const engine::Rigidbody2D* connected = springJoint2d->ConnectedBody();
  if (!connected) return;
  // Points from the connected body to this node: 1 right and 1 up gives 45 degrees.
  engine::Vector2 along =
      GetTransform().Position().XY() - connected->GetTransform().Position().XY();
  GetTransform().SetRotation(std::atan2(along.y, along.x) * engine::kRad2Deg);
}

void LineNode::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!line || !collision.collider || collision.collider->IsTrigger()) return;
  if (collision.Other().CompareTag("Player")) line->PlayBingBongSound();
}

void LineNode::OnTriggerEnter2D(engine::Collider2D& other) {
  OnTriggerStay2D(other);
}

void LineNode::OnTriggerStay2D(engine::Collider2D& other) {
  // Reached from both enter and stay, so a zone switched on again while the node is still inside
  // can be switched off again.
  if (other.Owner().CompareTag("SlowZone")) other.Owner().SetActive(false);
}
