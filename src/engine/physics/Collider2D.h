#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/resources/ComponentRegistry.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics;
class Rigidbody2D;

// Turns a collider's shapes, given in its object's local space, into fixtures on a body.
class ShapeBuilder {
 public:
  virtual ~ShapeBuilder() = default;
  // A convex or concave outline; concave ones are cut into convex pieces.
  virtual void Polygon(std::span<const Vector2> points) = 0;
  virtual void Circle(Vector2 center, float radius) = 0;
};

// The base of the 2D collider shapes. A collider moves with the nearest body among its
// object and the object's parents; with none it is static and follows its transform.
// Size and offset are scaled by the object's world scale; changing them at run time
// rebuilds the shape, as does changing the object's scale when it carries the body.
class Collider2D : public Component {
 public:
  // The fields every shape shares, for the shapes' own Describe.
  template <class T>
  static void DescribeBase(FieldList<T>& f) {
    f.Field("offset", static_cast<Vector2 T::*>(&Collider2D::offset_), kExtentRange)
        .Field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger_))
        .Field("friction", static_cast<float T::*>(&Collider2D::friction_))
        .Field("bounciness", static_cast<float T::*>(&Collider2D::bounciness_));
  }
  ~Collider2D() override;

  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with, or nothing for a static collider.
  Rigidbody2D* AttachedRigidbody() const;
  // The point of this collider nearest to a world point; the point itself when inside it.
  Vector2 ClosestPoint(Vector2 point) const;
  bool OverlapPoint(Vector2 point) const;
  // The world box around the collider's shapes; false while it has none (hidden, or not built).
  bool WorldBounds(Vector2& min, Vector2& max) const;

 protected:
  void OnShow() override;
  void OnHide() override;
  // Rebuilds the fixtures at the next physics step or query.
  void ShapeChanged();
  virtual void AddShapes(ShapeBuilder& builder) const = 0;

  Vector2 offset_;
  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;

 private:
  friend class Physics;
  friend class FixtureBuilder;
  friend class Rigidbody2D;

  // The nearest shown body on this object or above it.
  Rigidbody2D* NearestBody() const;
  void Attach(Physics& physics);
  void Detach();
  void DestroyStaticBody();
  void ApplyMaterial();

  Physics* physics_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Rigidbody2D* attachedTo_ = nullptr;
  b2Body* staticBody_ = nullptr;  // own body while no rigid body carries this collider
  int layer_ = 0;                 // the object's layer when the fixtures were filtered
  bool pending_ = false;
  // What the transform showed when last read, for a static collider moved by code.
  Vector2 syncedPosition_;
  float syncedRotation_ = 0;
  Vector2 syncedScale_{1, 1};
};

}  // namespace engine
