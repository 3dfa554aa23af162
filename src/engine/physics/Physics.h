#pragma once

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

// The engine's 2D physics world (engine.Service<Physics>()). It steps in the engine's
// fixed steps of game time, so nothing moves while time is frozen. Before a step it builds
// the bodies, colliders and joints shown since the last one and moves bodies whose
// transforms code moved; after it, bodies write their position and rotation back and the
// contact callbacks go out.
class Physics : public FrameSystem, private b2ContactFilter, private b2DestructionListener {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(Engine& engine);
  ~Physics() override;

  Engine& GetEngine() const { return engine_; }
  b2World& World() { return world_; }

  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);
  bool QueriesHitTriggers() const { return settings_.queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { settings_.queriesHitTriggers = hit; }
  const CollisionMatrix& Matrix() const { return settings_.matrix; }
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Casts report a collider that contains the origin first, at distance 0, so a cast of
  // no length is a point test. Results are sorted by distance, one per collider.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                       LayerMask mask = LayerMask::Everything());
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                       float distance = kInfinity,
                                       LayerMask mask = LayerMask::Everything());
  RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask mask = LayerMask::Everything());
  std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                        LayerMask mask = LayerMask::Everything());
  Collider2D* OverlapPoint(Vector2 point, LayerMask mask = LayerMask::Everything());
  std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask mask = LayerMask::Everything());
  // Nearest first: by the distance from the centre to each collider.
  Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask = LayerMask::Everything());
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                            LayerMask mask = LayerMask::Everything());

  // Builds what was shown since the last step and moves bodies whose transforms moved.
  // Steps and queries do this themselves.
  void SyncTransforms();

  void PhysicsStep(float dt) override;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class Joint2D;

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  void QueueBody(Rigidbody2D& body);
  void QueueCollider(Collider2D& collider);
  void QueueJoint(Joint2D& joint);
  void BuildPending();
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddStatic(Collider2D& collider) { statics_.push_back(&collider); }
  void RemoveStatic(Collider2D& collider) { std::erase(statics_, &collider); }
  void AddAttached(Collider2D& collider) { attached_.push_back(&collider); }
  void RemoveAttached(Collider2D& collider) { std::erase(attached_, &collider); }
  // Moves one body to its transform, for a joint about to measure it.
  void PushTransform(Rigidbody2D& body);
  void PushTransforms();
  void HoldFrozenAxes();
  void WriteBack();
  void RefilterChangedLayers();
  // Sends the exits that removing bodies or colliders caused.
  void DeliverRemovals() { contacts_.Deliver(false); }
  b2Body* Ground() const { return ground_; }
  bool Accepts(const Collider2D& collider, LayerMask mask) const;
  std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);

  Engine& engine_;
  PhysicsSettings settings_;
  b2World world_;
  b2Body* ground_ = nullptr;  // the world's end of joints without a connected body
  ContactTracker contacts_;
  std::vector<Rigidbody2D*> bodies_;   // parents before children
  std::vector<Collider2D*> statics_;   // colliders with a static body of their own
  std::vector<Collider2D*> attached_;  // every collider with fixtures
  std::vector<Ref<Rigidbody2D>> pendingBodies_;
  std::vector<Ref<Collider2D>> pendingColliders_;
  std::vector<Ref<Joint2D>> pendingJoints_;
  bool bodiesUnsorted_ = false;
  bool building_ = false;
};

}  // namespace engine
