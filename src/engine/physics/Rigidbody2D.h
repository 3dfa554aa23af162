#pragma once

#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

class b2Body;

namespace engine {

class Physics;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bit flags; combinations without a name are written as their number.
enum class RigidbodyConstraints2D {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode2D { Force = 0, Impulse = 1 };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::array<std::pair<std::string_view, RigidbodyType2D>, 3> values{
      {{"Dynamic", RigidbodyType2D::Dynamic},
       {"Kinematic", RigidbodyType2D::Kinematic},
       {"Static", RigidbodyType2D::Static}}};
};

template <>
struct EnumNames<RigidbodyConstraints2D> {
  static constexpr std::array<std::pair<std::string_view, RigidbodyConstraints2D>, 6> values{
      {{"None", RigidbodyConstraints2D::None},
       {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
       {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
       {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
       {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
       {"FreezeAll", RigidbodyConstraints2D::FreezeAll}}};
};

// A 2D rigid body moving its object. The mass is set here, whatever the colliders'
// sizes. Velocities are in units and degrees per second. The body exists while the
// component is shown; it starts where the object's transform is.
class Rigidbody2D : public Component {
 public:
  static void Describe(FieldList<Rigidbody2D>& f);
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // Kinematic, or dynamic again.
  void SetIsKinematic(bool kinematic);
  // A body that is not simulated takes no part in anything: no motion, contacts or queries.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  RigidbodyConstraints2D Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);

  float Mass() const { return mass_; }
  void SetMass(float mass);
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  Vector2 Position() const;
  float Rotation() const;  // degrees
  bool IsAwake() const;
  void WakeUp();

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // The Box2D body, or nothing while the component is hidden.
  b2Body* Body() const { return body_; }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  friend class Physics;
  friend class Collider2D;
  friend class Joint2D;

  // Builds the body now if it is due, so that calls act at once.
  b2Body* Built() const;
  void Build(Physics& physics);
  void Unbuild();
  void ApplyMass();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;

  // Kept while there is no body, so velocities survive a hide and show.
  Vector2 velocity_;
  float angularVelocity_ = 0;

  Physics* physics_ = nullptr;
  b2Body* body_ = nullptr;
  bool pending_ = false;
  // What the transform showed when last read or written, to tell moves by code.
  Vector2 syncedPosition_;
  float syncedRotation_ = 0;
  Vector2 syncedScale_{1, 1};
  Vector2 frozenPosition_;
  int depth_ = 0;
};

}  // namespace engine
