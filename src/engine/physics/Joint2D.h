#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"

class b2Body;
class b2Joint;

namespace engine {

class Physics;

// The base of the 2D joints. A joint sits on an object with a Rigidbody2D and ties it to
// the connected body, or to a point of the world when there is none. It holds while the
// component is shown and both bodies exist; it waits while a connected body is hidden.
class Joint2D : public Component {
 public:
  template <class T>
  static void DescribeBase(FieldList<T>& f) {
    f.Field("connectedBody", static_cast<Ref<Rigidbody2D> T::*>(&Joint2D::connectedBody_))
        .Field("enableCollision", static_cast<bool T::*>(&Joint2D::enableCollision_))
        .Field("anchor", static_cast<Vector2 T::*>(&Joint2D::anchor_))
        .Field("connectedAnchor", static_cast<Vector2 T::*>(&Joint2D::connectedAnchor_))
        .Field("autoConfigureConnectedAnchor",
               static_cast<bool T::*>(&Joint2D::autoConfigureConnectedAnchor_));
  }
  ~Joint2D() override;

  Rigidbody2D* ConnectedBody() const { return connectedBody_.get(); }
  // Nothing ties the joint to the world.
  void SetConnectedBody(Rigidbody2D* body);
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  // In the own body's space.
  Vector2 Anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  // In the connected body's space, or the world's when there is none.
  Vector2 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);

  Rigidbody2D* AttachedRigidbody() const;
  // The Box2D joint, or nothing while it does not hold.
  b2Joint* Joint() const { return joint_; }

 protected:
  explicit Joint2D(bool autoConfigureConnectedAnchor)
      : autoConfigureConnectedAnchor_(autoConfigureConnectedAnchor) {}

  void OnShow() override;
  void OnHide() override;
  // Rebuilds the joint with the current settings.
  void SettingsChanged();

  // World anchors, taking the automatic connected anchor into account.
  struct Ends {
    b2Body* own;
    b2Body* connected;  // the world's body when there is no connected body
    Vector2 ownAnchor;
    Vector2 connectedAnchor;
  };
  virtual b2Joint* Create(Physics& physics, const Ends& ends) = 0;

  Ref<Rigidbody2D> connectedBody_;
  bool enableCollision_ = false;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_;

 private:
  friend class Physics;

  // False while a body it needs is missing.
  bool Build(Physics& physics);
  void Unbuild();

  Physics* physics_ = nullptr;
  b2Joint* joint_ = nullptr;
  bool pending_ = false;
  bool warnedSelf_ = false;
};

}  // namespace engine
