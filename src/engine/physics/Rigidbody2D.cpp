/*
 * Ties a component to a Box2D body that is built from the component's fields and destroyed when it
 * hides. OnShow only queues the body with Physics; calls that need it sooner go through Built,
 * which has the pending bodies built first. Setters store the value in a field and then pass it to
 * the body if there is one, so a value set without a body reaches the next Build. Angles are in
 * degrees here and in radians in Box2D, and are converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

static ComponentRegistration<Rigidbody2D> registration("Rigidbody2D");

namespace {

b2BodyType ToB2Type(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    // Dynamic lands here, and so does a number outside the enum.
    default:
      return b2_dynamicBody;
  }
}

}  // namespace

void Rigidbody2D::Describe(FieldList<Rigidbody2D>& f) {
  f.Field("bodyType", &Rigidbody2D::bodyType_)
      .Field("simulated", &Rigidbody2D::simulated_)
      .Field("constraints", &Rigidbody2D::constraints_)
      .Field("mass", &Rigidbody2D::mass_, kRateRange)
      .Field("drag", &Rigidbody2D::drag_, kRateRange)
      .Field("angularDrag", &Rigidbody2D::angularDrag_, kRateRange)
      .Field("gravityScale", &Rigidbody2D::gravityScale_, {-1e3f, 1e3f});
}

// The body's user data points at this object, so the body must not outlive it.
Rigidbody2D::~Rigidbody2D() {
  if (body_) Unbuild();
}

void Rigidbody2D::OnShow() {
  physics_ = &GetEngine().Service<Physics>();
  physics_->QueueBody(*this);
}

void Rigidbody2D::OnHide() {
  if (!body_) return;
  // Saved before the body goes, since Build starts the next body with these two fields.
  velocity_ = FromB2(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
  Unbuild();
  physics_->DeliverRemovals();
}

// Const for the sake of the getters, though it can lead to body_ being set. The result may still
// be null, for instance when nothing is pending, so callers test it before they touch body_.
b2Body* Rigidbody2D::Built() const {
  if (!body_ && pending_ && physics_) physics_->BuildPending();
  return body_;
}

void Rigidbody2D::Build(Physics& physics) {
  Frame2D frame = Frame2D::Of(&GetTransform());
  bool freezeX = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
  bool freezeY = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
  // Box2D asserts that a new body's position and angle are finite, so a bad frame is mended before
  // it reaches the definition. An unusable rotation becomes 0.
  if (!WithinWorld(frame.t) || !std::isfinite(frame.rotation)) {
    LogError("Rigidbody2D on \"" + Owner().Name() +
             "\": placed outside the physics world, it is moved to its edge");
    frame.t = IntoWorld(frame.t);
    if (!std::isfinite(frame.rotation)) frame.rotation = 0;
  }
  b2BodyDef def;
  def.type = ToB2Type(bodyType_);
  def.position = engine::ToB2(frame.t);
  def.angle = frame.rotation * kDeg2Rad;
  // A frozen axis starts at rest: a saved velocity of (3, 2) with FreezePositionX gives (0, 2).
  def.linearVelocity = {freezeX ? 0 : velocity_.x, freezeY ? 0 : velocity_.y};
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation);
  def.enabled = simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics.World().CreateBody(&def);
  // Taken from the mended frame, so for a body moved to the edge these differ from where the
  // object was placed.
  syncedPosition_ = frozenPosition_ = frame.t;
  syncedRotation_ = frame.rotation;
  syncedScale_ = frame.scale;
  physics.AddBody(*this);
  ApplyMass();
  // Colliders below that rode on a body further up, or stood alone, now ride on this one.
  for (Collider2D* collider : Owner().GetComponentsInChildren<Collider2D>())
    if (collider->IsActiveAndEnabled() && collider->attachedTo_ != this &&
        collider->NearestBody() == this)
      physics.QueueCollider(*collider);
}

// Needs a live body_, which OnHide and the destructor test for. It does not save the velocities;
// OnHide does that beforehand.
void Rigidbody2D::Unbuild() {
  // Box2D says goodbye to the fixtures and joints on it, which then wait for a body.
  physics_->RemoveBody(*this);
  // Cleared before DestroyBody, so that code called back while Box2D takes the body apart cannot
  // reach it through this component.
  b2Body* body = std::exchange(body_, nullptr);
  physics_->World().DestroyBody(body);
}

// The mass is ours to choose; the colliders only give its centre and spread.
void Rigidbody2D::ApplyMass() {
  // Box2D takes mass data for dynamic bodies only.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Goes back to what the fixtures give, so the figures read next do not carry an earlier
  // override.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  float centre2 = b2Dot(data.center, data.center);
  float inertia = data.I - data.mass * centre2;  // about the centre of mass
  inertia = data.mass > 0 ? inertia * mass_ / data.mass : 0;
  data.mass = mass_;
  data.I = inertia + mass_ * centre2;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (!Built()) return;
  // SetType works the mass out from the fixtures again, so ApplyMass has to follow it.
  body_->SetType(ToB2Type(type));
  ApplyMass();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (!Built()) return;
  body_->SetEnabled(simulated);
  physics_->DeliverRemovals();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  constraints_ = constraints;
  if (!Built()) return;
  // Taken anew at each call, from where the body is now and not from where it was built.
  frozenPosition_ = FromB2(body_->GetPosition());
  bool freezeRotation = HasFlag(constraints, RigidbodyConstraints2D::FreezeRotation);
  if (body_->IsFixedRotation() != freezeRotation) {
    // This stops any spin and resets the mass to the fixtures' own, hence the test for a real
    // change and the ApplyMass after it.
    body_->SetFixedRotation(freezeRotation);
    ApplyMass();
  }
  b2Vec2 v = body_->GetLinearVelocity();
  if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  body_->SetLinearVelocity(v);
}

void Rigidbody2D::SetMass(float mass) {
  // Zero and negative values become 0.0001; Box2D would turn a mass of 0 into 1.
  mass_ = std::max(mass, 1e-4f);
  if (Built()) ApplyMass();
}

// A negative drag would speed bodies up without end.
void Rigidbody2D::SetDrag(float drag) {
  // std::max alone would let NaN and positive infinity through, so both become 0.
  drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
  if (Built()) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
  if (Built()) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (Built()) {
    body_->SetGravityScale(scale);
    // Changing the scale does not wake a body, and a sleeping one would ignore its new gravity.
    body_->SetAwake(true);
  }
}

// While there is a body, its own velocity counts and velocity_ may be out of date.
Vector2 Rigidbody2D::Velocity() const {
  return Built() ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  if (Built()) body_->SetLinearVelocity(engine::ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return Built() ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (Built()) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::Position() const {
  return Built() ? FromB2(body_->GetPosition()) : GetTransform().Position().XY();
}

float Rigidbody2D::Rotation() const {
  return Built() ? body_->GetAngle() * kRad2Deg : GetTransform().Rotation();
}

bool Rigidbody2D::IsAwake() const {
  return Built() && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (Built()) body_->SetAwake(true);
}

// Without a body the push is lost, not stored as a velocity would be. A force acts over the next
// step, while an impulse changes the velocity at once.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Built()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(engine::ToB2(force), true);
  else
    body_->ApplyForceToCenter(engine::ToB2(force), true);
}

// A point away from the centre of mass also sets the body turning.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!Built()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(engine::ToB2(force), engine::ToB2(worldPoint), true);
  else
    body_->ApplyForce(engine::ToB2(force), engine::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Built()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

}  // namespace engine
