#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// One side's view of a touch between two solid colliders.
struct Collision2D {
  Collider2D* collider = nullptr;     // the other object's collider
  Collider2D* ownCollider = nullptr;  // the receiver's collider that was touched
  Rigidbody2D* rigidbody = nullptr;   // the body the other collider moves with, if any
  // World contact points of the touch; none on exit.
  std::array<Vector2, 2> points{};
  int pointCount = 0;
  Vector2 normal;            // unit vector from the other collider towards the own one
  Vector2 relativeVelocity;  // the other's velocity minus the own, at the first point

  GameObject& Other() const;
  // The first contact point, or the own collider's position on exit.
  Vector2 Point() const;
};

// Implemented by components that want contact callbacks. A collider's callbacks go to
// every active, enabled listener on its object and on the object of its body. They are
// sent after the physics step, never inside it; enter comes on the step the touch starts,
// stay on each later step, and exit when it ends or a collider goes away.
class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
};

// What a cast hit. Converts to false when it hit nothing.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast's length; 0 for a collider around the origin

  Rigidbody2D* Rigidbody() const;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
