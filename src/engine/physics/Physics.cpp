/*
 * Keeps the Box2D world and the object transforms in agreement around each step. Shown components
 * wait in queues until the world is unlocked, then are built with bodies first and joints last.
 * Each body remembers the pose last exchanged with its transform: a transform that differs from it
 * was moved by code and is pushed to Box2D, and a Box2D pose that differs was moved by the solver
 * and is written back. Bodies are sorted parents first, so a child's local pose is worked out from
 * a parent that is already up to date.
 */
#include "engine/physics/Physics.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Transform changes smaller than these are float noise from writing poses back.
constexpr float kMoveEpsilon = 1e-5f;
// In degrees, like the synced rotations it is compared with.
constexpr float kTurnEpsilon = 1e-4f;

// Compares axis by axis. A NaN makes both comparisons false and so counts as not moved.
bool Moved(Vector2 a, Vector2 b) {
  return std::fabs(a.x - b.x) > kMoveEpsilon || std::fabs(a.y - b.y) > kMoveEpsilon;
}
bool Turned(float a, float b) {
  return std::fabs(a - b) > kTurnEpsilon;
}

Frame2D ParentFrame(const GameObject& object) {
  return Frame2D::Of(object.Parent() ? &object.Parent()->GetTransform() : nullptr);
}

// A root object has depth 0, its grandchild 2. AddBody stores the result, so sorting does not walk
// the parents again.
int Depth(const GameObject& object) {
  int depth = 0;
  for (const GameObject* o = object.Parent(); o; o = o->Parent()) ++depth;
  return depth;
}

}  // namespace

// settings_ is declared before world_ and so is loaded by the time world_ takes its gravity. Keep
// the members in that order.
Physics::Physics(Engine& engine)
    : engine_(engine),
      settings_(PhysicsSettings::Load(engine.Settings().assetsDir / "Settings/Physics.json",
                                      engine.GetLayers(), engine.GetLog())),
      world_(ToB2(settings_.gravity)) {
  world_.SetContactFilter(this);
  world_.SetContactListener(&contacts_);
  world_.SetDestructionListener(this);
  // A default definition makes a static body at the origin without rotation, so its local space
  // equals world space and world anchors need no conversion.
  b2BodyDef ground;
  ground_ = world_.CreateBody(&ground);
}

Physics::~Physics() {
  // Whatever still holds a body forgets it; the world frees them all.
  for (Rigidbody2D* body : bodies_) body->body_ = nullptr;
  // contacts_ is declared after world_ and is therefore destroyed before it, so the world has to
  // let go of it here.
  world_.SetDestructionListener(nullptr);
  world_.SetContactListener(nullptr);
}

Vector2 Physics::Gravity() const {
  return FromB2(world_.GetGravity());
}

void Physics::SetGravity(Vector2 gravity) {
  settings_.gravity = gravity;
  world_.SetGravity(ToB2(gravity));
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  settings_.matrix.SetCollides(layerA, layerB, !ignore);
  // Pairs that exist already are filtered again at the next step.
  for (Collider2D* collider : attached_)
    for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !settings_.matrix.Collides(layerA, layerB);
}

// Compares the layers stored in the colliders, not the objects' present ones, so a changed layer
// counts once RefilterChangedLayers has copied it.
bool Physics::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  auto* a = reinterpret_cast<Collider2D*>(fixtureA->GetUserData().pointer);
  auto* b = reinterpret_cast<Collider2D*>(fixtureB->GetUserData().pointer);
  return settings_.matrix.Collides(a->layer_, b->layer_);
}

// Box2D calls this when a joint dies along with one of its bodies, not when the joint is destroyed
// directly. The pointer is dropped before it dangles, and a joint still shown queues up to hold
// again once both bodies exist.
void Physics::SayGoodbye(b2Joint* b2joint) {
  auto* joint = reinterpret_cast<Joint2D*>(b2joint->GetUserData().pointer);
  joint->joint_ = nullptr;
  if (joint->IsActiveAndEnabled()) QueueJoint(*joint);
}

// Called once for each fixture of a body being destroyed. A collider with three fixtures returns
// early twice and is detached on the third call. It is only queued, as nothing can be attached in
// the middle of that destruction.
void Physics::SayGoodbye(b2Fixture* fixture) {
  auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
  std::erase(collider->fixtures_, fixture);
  if (!collider->fixtures_.empty()) return;
  // Its body went away: the collider moves to the next body up, or stands on its own.
  collider->attachedTo_ = nullptr;
  RemoveAttached(*collider);
  if (collider->IsActiveAndEnabled()) QueueCollider(*collider);
}

// The flag keeps an object from being queued twice before a build. The queue holds a Ref, so an
// object destroyed in the meantime is skipped later.
void Physics::QueueBody(Rigidbody2D& body) {
  if (std::exchange(body.pending_, true)) return;
  pendingBodies_.emplace_back(&body);
}

void Physics::QueueCollider(Collider2D& collider) {
  if (std::exchange(collider.pending_, true)) return;
  pendingColliders_.emplace_back(&collider);
}

void Physics::QueueJoint(Joint2D& joint) {
  if (std::exchange(joint.pending_, true)) return;
  pendingJoints_.emplace_back(&joint);
}

void Physics::BuildPending() {
  // A nested call, or one made during a step when Box2D forbids creating things, leaves the queues
  // for a later pass.
  if (building_ || world_.IsLocked()) return;
  building_ = true;
  // Bodies go first so colliders can find the body they belong to. The loop runs again for
  // whatever was queued while building.
  while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
    // The list is moved out because building may queue more, which would invalidate the iteration.
    auto bodies = std::move(pendingBodies_);
    pendingBodies_.clear();
    for (auto& ref : bodies) {
      Rigidbody2D* body = ref.get();
      // The flag is cleared before building, so a request made during the build is queued again
      // and not lost.
      if (!body || !std::exchange(body->pending_, false)) continue;
      if (body->IsActiveAndEnabled() && !body->body_) body->Build(*this);
    }
    auto colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (auto& ref : colliders) {
      Collider2D* collider = ref.get();
      if (!collider || !std::exchange(collider->pending_, false)) continue;
      if (collider->IsActiveAndEnabled()) collider->Attach(*this);
    }
  }
  // Joints whose bodies are not there yet wait for a later pass.
  auto joints = std::move(pendingJoints_);
  pendingJoints_.clear();
  for (auto& ref : joints) {
    Joint2D* joint = ref.get();
    if (!joint || !joint->pending_) continue;
    // A joint that is hidden, already made or made just now leaves the queue. One whose Build
    // fails keeps its flag along with its entry, so it is not queued a second time.
    if (!joint->IsActiveAndEnabled() || joint->joint_ || joint->Build(*this))
      joint->pending_ = false;
    else
      pendingJoints_.push_back(ref);
  }
  // Cleared before the callbacks go out, so one that shows objects or runs a query can build
  // again.
  building_ = false;
  DeliverRemovals();
}

// Only bodies with a live body_ belong in the list: the push, freeze and write-back loops use it
// unchecked. Sorting waits for the next PushTransforms, so adding many bodies costs one sort.
void Physics::AddBody(Rigidbody2D& body) {
  body.depth_ = Depth(body.Owner());
  bodies_.push_back(&body);
  bodiesUnsorted_ = true;
}

void Physics::RemoveBody(Rigidbody2D& body) {
  std::erase(bodies_, &body);
}

void Physics::PushTransform(Rigidbody2D& body) {
  if (!body.body_) return;
  Frame2D frame = ParentFrame(body.Owner()).Child(body.GetTransform());
  if (Moved(frame.t, body.syncedPosition_) || Turned(frame.rotation, body.syncedRotation_)) {
    body.body_->SetTransform(ToB2Place(frame.t), ToB2Angle(frame.rotation));
    body.body_->SetAwake(true);
    // A move made by code also moves the spot that frozen axes are held at, or WriteBack would
    // pull the body back to its old place.
    body.syncedPosition_ = body.frozenPosition_ = frame.t;
    body.syncedRotation_ = frame.rotation;
  }
}

void Physics::PushTransforms() {
  if (bodiesUnsorted_) {
    // Depth puts parents before children, and the parent's address groups siblings, so a parent
    // with 100 child bodies has its frame worked out once.
    std::stable_sort(bodies_.begin(), bodies_.end(), [](Rigidbody2D* x, Rigidbody2D* y) {
      if (x->depth_ != y->depth_) return x->depth_ < y->depth_;
      return std::less<GameObject*>()(x->Owner().Parent(), y->Owner().Parent());
    });
    bodiesUnsorted_ = false;
  }
  const GameObject* lastParent = nullptr;
  Frame2D parentFrame;
  bool haveFrame = false;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D& body = *bodies_[i];
    const GameObject* parent = body.Owner().Parent();
    // haveFrame is needed because a root's null parent equals the starting value of lastParent.
    if (!haveFrame || parent != lastParent) {
      parentFrame = ParentFrame(body.Owner());
      lastParent = parent;
      haveFrame = true;
    }
    // Only the placement is needed here, which takes no sine or cosine.
    const Transform& transform = body.GetTransform();
    Vector2 position = parentFrame.Apply(transform.LocalPosition().XY());
    float rotation = parentFrame.rotation + transform.LocalRotation();
    Vector3 localScale = transform.LocalScale();
    Vector2 scale{parentFrame.scale.x * localScale.x, parentFrame.scale.y * localScale.y};
    if (Moved(position, body.syncedPosition_) || Turned(rotation, body.syncedRotation_)) {
      body.body_->SetTransform(ToB2Place(position), ToB2Angle(rotation));
      body.body_->SetAwake(true);
      body.syncedPosition_ = body.frozenPosition_ = position;
      body.syncedRotation_ = rotation;
    }
    // Box2D bodies have no scale, so the shapes themselves must be made again. Colliders below
    // that are attached to another body are left out.
    if (scale != body.syncedScale_) {
      body.syncedScale_ = scale;
      for (Collider2D* collider : body.Owner().GetComponentsInChildren<Collider2D>())
        if (collider->attachedTo_ == &body) QueueCollider(*collider);
    }
  }
  for (size_t i = 0; i < statics_.size(); ++i) {
    Collider2D& collider = *statics_[i];
    Frame2D frame = ParentFrame(collider.Owner()).Child(collider.GetTransform());
    if (Moved(frame.t, collider.syncedPosition_) ||
        Turned(frame.rotation, collider.syncedRotation_)) {
      collider.staticBody_->SetTransform(ToB2Place(frame.t), ToB2Angle(frame.rotation));
      collider.syncedPosition_ = frame.t;
      collider.syncedRotation_ = frame.rotation;
    }
    if (frame.scale != collider.syncedScale_) QueueCollider(collider);
  }
  // Rescaled colliders are rebuilt at once, so the step or query that follows sees their new
  // shapes.
  if (!pendingColliders_.empty()) BuildPending();
}

// Layers are polled, so a change takes effect at the next step or query. Refilter makes Box2D ask
// ShouldCollide again for contacts that already exist.
void Physics::RefilterChangedLayers() {
  for (Collider2D* collider : attached_) {
    int layer = collider->Owner().Layer();
    if (layer == collider->layer_) continue;
    collider->layer_ = layer;
    for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
  }
}

void Physics::SyncTransforms() {
  BuildPending();
  RefilterChangedLayers();
  PushTransforms();
}

// Lets the step begin with no speed along a frozen axis. Gravity is added inside the step, so
// WriteBack still has to correct the position afterwards.
void Physics::HoldFrozenAxes() {
  for (Rigidbody2D* body : bodies_) {
    auto constraints = body->constraints_;
    bool freezeX = HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX);
    bool freezeY = HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY);
    if (!freezeX && !freezeY) continue;
    b2Vec2 v = body->body_->GetLinearVelocity();
    if (freezeX) v.x = 0;
    if (freezeY) v.y = 0;
    body->body_->SetLinearVelocity(v);
  }
}

void Physics::WriteBack() {
  const GameObject* lastParent = nullptr;
  Frame2D parentFrame;
  bool haveFrame = false;
  for (Rigidbody2D* body : bodies_) {
    b2Body* b = body->body_;
    if (b->GetType() == b2_staticBody) continue;
    Vector2 position = FromB2(b->GetPosition());
    float rotation = b->GetAngle() * kRad2Deg;
    // The solver may nudge a frozen axis through joints and contacts; put it back.
    auto constraints = body->constraints_;
    bool freezeX = HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX);
    bool freezeY = HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY);
    if ((freezeX && position.x != body->frozenPosition_.x) ||
        (freezeY && position.y != body->frozenPosition_.y)) {
      if (freezeX) position.x = body->frozenPosition_.x;
      if (freezeY) position.y = body->frozenPosition_.y;
      b->SetTransform(ToB2(position), b->GetAngle());
      // The speed goes too, or the body would carry the push it got on the frozen axis.
      b2Vec2 v = b->GetLinearVelocity();
      b->SetLinearVelocity({freezeX ? 0.0f : v.x, freezeY ? 0.0f : v.y});
    }
    // The comparison is exact, so a resting body leaves its transform untouched while even the
    // smallest solver move is written.
    if (position == body->syncedPosition_ && rotation == body->syncedRotation_) continue;
    const GameObject* parent = body->Owner().Parent();
    if (!haveFrame || parent != lastParent) {
      parentFrame = ParentFrame(body->Owner());
      lastParent = parent;
      haveFrame = true;
    }
    Transform& transform = body->GetTransform();
    // The parent's transform was written earlier in this loop, so the local pose fits its new
    // place. Under an unscaled, unrotated parent at x 10, a body at x 12 gets local x 2. The depth
    // z is kept.
    Vector2 local = parentFrame.ApplyInverse(position);
    transform.SetLocalPosition({local.x, local.y, transform.LocalPosition().z});
    transform.SetLocalRotation(rotation - parentFrame.rotation);
    // Without this the next PushTransforms would take the solver's move for one made by code and
    // wake the body.
    body->syncedPosition_ = position;
    body->syncedRotation_ = rotation;
  }
}

// Contacts are delivered last, when the world is unlocked and transforms hold the new poses, so
// callbacks may query and move things. A dt of 0 or less does nothing at all, not even build.
void Physics::PhysicsStep(float dt) {
  if (dt <= 0) return;
  SyncTransforms();
  HoldFrozenAxes();
  world_.Step(dt, settings_.velocityIterations, settings_.positionIterations);
  WriteBack();
  contacts_.Deliver(true);
}

}  // namespace engine
