/*
 * Keeps a Box2D joint in step with a joint component. Showing the component or changing a setting
 * queues it with Physics, and Build creates the joint once the bodies it needs exist. Changed
 * settings destroy the old joint first, so a joint is replaced rather than edited.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/Engine.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Joint2D::~Joint2D() {
  if (joint_) Unbuild();
}

void Joint2D::OnShow() {
  physics_ = &GetEngine().Service<Physics>();
  physics_->QueueJoint(*this);
}

void Joint2D::OnHide() {
  Unbuild();
}

void Joint2D::SettingsChanged() {
  Unbuild();
  // Before the first OnShow there is no physics_; the setting is just stored and OnShow queues the
  // joint later.
  if (IsActiveAndEnabled() && physics_) physics_->QueueJoint(*this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  SettingsChanged();
}

void Joint2D::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  SettingsChanged();
}

void Joint2D::SetAnchor(Vector2 anchor) {
  anchor_ = anchor;
  SettingsChanged();
}

void Joint2D::SetConnectedAnchor(Vector2 anchor) {
  connectedAnchor_ = anchor;
  SettingsChanged();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConfigureConnectedAnchor_ = automatic;
  SettingsChanged();
}

Rigidbody2D* Joint2D::AttachedRigidbody() const {
  for (Rigidbody2D* body : Owner().GetComponents<Rigidbody2D>())
    if (body->IsActiveAndEnabled()) return body;
  return nullptr;
}

bool Joint2D::Build(Physics& physics) {
  Rigidbody2D* own = AttachedRigidbody();
  Rigidbody2D* connected = connectedBody_.get();
  // False means the joint cannot be built yet; true means this attempt is settled, even if no
  // joint was made.
  if (!own || !own->body_) return false;
  if (connected == own) {
    // The flag limits the warning to one per component, though each settings change can lead back
    // here.
    if (!std::exchange(warnedSelf_, true))
      LogWarning("Joint2D on \"" + Owner().Name() + "\": connected to its own body; ignored");
    return true;
  }
  if (connected && (!connected->IsActiveAndEnabled() || !connected->body_)) return false;
  // Anchors are measured where the transforms are now, even if no step has run yet.
  physics.PushTransform(*own);
  if (connected) physics.PushTransform(*connected);
  Ends ends;
  ends.own = own->body_;
  // Without a connected body the joint holds on to the ground body.
  ends.connected = connected ? connected->body_ : physics.Ground();
  b2Vec2 ownAnchor = ends.own->GetWorldPoint(ToB2(anchor_));
  // Both anchors are made to meet in the world. With unrotated bodies at (2, 0) and (5, 0), an own
  // anchor of (1, 0) lies at (3, 0), so the connected anchor becomes (-2, 0).
  if (autoConfigureConnectedAnchor_)
    connectedAnchor_ = FromB2(ends.connected->GetLocalPoint(ownAnchor));
  ends.ownAnchor = FromB2(ownAnchor);
  ends.connectedAnchor = FromB2(ends.connected->GetWorldPoint(ToB2(connectedAnchor_)));
  joint_ = Create(physics, ends);
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  return true;
}

void Joint2D::Unbuild() {
  // joint_ is cleared as it is read, so a second call, as when the destructor follows OnHide, does
  // nothing.
  if (b2Joint* joint = std::exchange(joint_, nullptr)) physics_->World().DestroyJoint(joint);
}

}  // namespace engine
