/*
 * Works out the object, position or body behind a contact or cast hit from the colliders stored in
 * it.
 */
#include "engine/physics/ContactListener.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

GameObject& Collision2D::Other() const {
  return collider->Owner();
}

Vector2 Collision2D::Point() const {
  return pointCount > 0 ? points[0] : ownCollider->GetTransform().Position().XY();
}

Rigidbody2D* RaycastHit2D::Rigidbody() const {
  // A miss has no collider to ask.
  return collider ? collider->AttachedRigidbody() : nullptr;
}

}  // namespace engine
