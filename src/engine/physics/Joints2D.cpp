/*
 * Builds the distance and revolute joints behind three components and keeps them in step with
 * their settings. Create gets the measured world ends, fills a Box2D definition and lets the world
 * make the joint. A setter stores its value first and then patches the live joint, so a value set
 * while nothing holds is picked up by the next Create. Only switching on the automatic distance
 * goes through SettingsChanged, because the ends are at hand only in Create.
 */
#include "engine/physics/Joints2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cfloat>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

static ComponentRegistration<SpringJoint2D> springRegistration("SpringJoint2D");
static ComponentRegistration<DistanceJoint2D> distanceRegistration("DistanceJoint2D");
static ComponentRegistration<HingeJoint2D> hingeRegistration("HingeJoint2D");

namespace {

// Box2D's body A is the connected end, B the own one, so angles are the own body's.
template <class Def>
void FillEnds(Def& def, const Joint2D& joint, const auto& ends) {
  // GetLocalPoint uses each body's current pose, so both bodies must already stand where the
  // anchors were measured. An unrotated body at (3, 0) turns the world anchor (5, 0) into (2, 0).
  def.bodyA = ends.connected;
  def.bodyB = ends.own;
  def.localAnchorA = ends.connected->GetLocalPoint(ToB2(ends.connectedAnchor));
  def.localAnchorB = ends.own->GetLocalPoint(ToB2(ends.ownAnchor));
  def.collideConnected = joint.EnableCollision();
}

}  // namespace

void SpringJoint2D::Describe(FieldList<SpringJoint2D>& f) {
  DescribeBase(f);
  f.Field("distance", &SpringJoint2D::distance_, kSizeRange)
      .Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance_)
      .Field("frequency", &SpringJoint2D::frequency_, kRateRange)
      .Field("dampingRatio", &SpringJoint2D::dampingRatio_, kRateRange);
}

b2Joint* SpringJoint2D::Create(Physics& physics, const Ends& ends) {
  b2DistanceJointDef def;
  FillEnds(def, *this, ends);
  // The measured length is written to the field, so Distance() reports it and later spring changes
  // keep it. Anchors at (0, 0) and (3, 4) give 5.
  if (autoConfigureDistance_) distance_ = Vector2::Distance(ends.ownAnchor, ends.connectedAnchor);
  def.length = distance_;
  // With a frequency the length limits open up and only the spring pulls. b2LinearStiffness reads
  // the bodies' masses, so FillEnds has to come first: an effective mass of 1 at frequency 1 gives
  // a stiffness of about 39.5. Without one, equal limits hold the length and stiffness stays 0.
  if (frequency_ > 0) {
    def.minLength = 0;
    def.maxLength = FLT_MAX;
    b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, def.bodyA, def.bodyB);
  } else {
    def.minLength = def.maxLength = distance_;
  }
  return physics.World().CreateJoint(&def);
}

// Spring settings change on the live joint: rebuilding would measure the distance again.
void SpringJoint2D::ApplySpring() {
  // The cast relies on Create making a distance joint and no other kind.
  auto* joint = static_cast<b2DistanceJoint*>(Joint());
  if (!joint) return;
  float stiffness = 0, damping = 0;
  joint->SetLength(distance_);
  if (frequency_ > 0) {
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint->GetBodyA(),
                      joint->GetBodyB());
    joint->SetMinLength(0);
    joint->SetMaxLength(FLT_MAX);
  } else {
    joint->SetMinLength(distance_);
    joint->SetMaxLength(distance_);
  }
  // Both are still 0 when the frequency is 0, which clears a spring left from an earlier setting.
  joint->SetStiffness(stiffness);
  joint->SetDamping(damping);
  // A sleeping pair would not react to the new values. Waking the own end, body B, is enough, as
  // Box2D wakes what is joined to it.
  joint->GetBodyB()->SetAwake(true);
}

// A distance set by hand switches the measuring off, or the next rebuild would overwrite it.
void SpringJoint2D::SetDistance(float distance) {
  distance_ = distance;
  autoConfigureDistance_ = false;
  ApplySpring();
}

// Switching it off needs no rebuild: the last measured distance stays in force.
void SpringJoint2D::SetAutoConfigureDistance(bool automatic) {
  autoConfigureDistance_ = automatic;
  if (automatic) SettingsChanged();
}

void SpringJoint2D::SetFrequency(float frequency) {
  frequency_ = frequency;
  ApplySpring();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = ratio;
  ApplySpring();
}

void DistanceJoint2D::Describe(FieldList<DistanceJoint2D>& f) {
  DescribeBase(f);
  f.Field("distance", &DistanceJoint2D::distance_, kSizeRange)
      .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance_)
      .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_);
}

b2Joint* DistanceJoint2D::Create(Physics& physics, const Ends& ends) {
  b2DistanceJointDef def;
  FillEnds(def, *this, ends);
  if (autoConfigureDistance_) distance_ = Vector2::Distance(ends.ownAnchor, ends.connectedAnchor);
  def.length = distance_;
  // The definition's stiffness stays at its default of 0, so the limits alone do the work. A
  // distance of 5 allows 0 to 5 with maxDistanceOnly_, and exactly 5 without.
  def.minLength = maxDistanceOnly_ ? 0 : distance_;
  def.maxLength = distance_;
  return physics.World().CreateJoint(&def);
}

void DistanceJoint2D::ApplyLimits() {
  auto* joint = static_cast<b2DistanceJoint*>(Joint());
  if (!joint) return;
  joint->SetLength(distance_);
  joint->SetMinLength(maxDistanceOnly_ ? 0 : distance_);
  joint->SetMaxLength(distance_);
  joint->GetBodyB()->SetAwake(true);
}

void DistanceJoint2D::SetDistance(float distance) {
  distance_ = distance;
  autoConfigureDistance_ = false;
  ApplyLimits();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool automatic) {
  autoConfigureDistance_ = automatic;
  if (automatic) SettingsChanged();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool maxOnly) {
  maxDistanceOnly_ = maxOnly;
  ApplyLimits();
}

void HingeJoint2D::Describe(FieldList<HingeJoint2D>& f) {
  DescribeBase(f);
  f.Field("useLimits", &HingeJoint2D::useLimits_)
      .Field("lowerAngle", &HingeJoint2D::lowerAngle_)
      .Field("upperAngle", &HingeJoint2D::upperAngle_)
      .Field("useMotor", &HingeJoint2D::useMotor_)
      .Field("motorSpeed", &HingeJoint2D::motorSpeed_)
      .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_, {0, 1e9f});
}

b2Joint* HingeJoint2D::Create(Physics& physics, const Ends& ends) {
  b2RevoluteJointDef def;
  FillEnds(def, *this, ends);
  // Makes the present pose angle 0. With the own body at 30 degrees and the connected one at 10,
  // the reference is 20; once the own body reaches 50, the joint angle is 50 - 10 - 20 = 20.
  def.referenceAngle = ends.own->GetAngle() - ends.connected->GetAngle();
  def.enableLimit = useLimits_;
  // Box2D asserts on limits the wrong way round.
  def.lowerAngle = std::min(lowerAngle_, upperAngle_) * kDeg2Rad;
  def.upperAngle = std::max(lowerAngle_, upperAngle_) * kDeg2Rad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motorSpeed_ * kDeg2Rad;
  def.maxMotorTorque = maxMotorTorque_;
  return physics.World().CreateJoint(&def);
}

// Limits and motor change on the live joint: rebuilding would move the reference angle.
void HingeJoint2D::SetUseLimits(bool use) {
  // No SetAwake is needed in the hinge setters: Box2D's revolute joint wakes both bodies itself
  // when a limit or motor value changes.
  useLimits_ = use;
  if (auto* joint = static_cast<b2RevoluteJoint*>(Joint())) joint->EnableLimit(use);
}

// The fields keep the order given and only the values for Box2D are sorted. SetLimits(90, -90)
// leaves LowerAngle() at 90 while the joint gets about -1.57 to 1.57 radians.
void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees) {
  lowerAngle_ = lowerDegrees;
  upperAngle_ = upperDegrees;
  if (auto* joint = static_cast<b2RevoluteJoint*>(Joint()))
    joint->SetLimits(std::min(lowerDegrees, upperDegrees) * kDeg2Rad,
                     std::max(lowerDegrees, upperDegrees) * kDeg2Rad);
}

void HingeJoint2D::SetUseMotor(bool use) {
  useMotor_ = use;
  if (auto* joint = static_cast<b2RevoluteJoint*>(Joint())) joint->EnableMotor(use);
}

void HingeJoint2D::SetMotor(float speedDegrees, float maxTorque) {
  motorSpeed_ = speedDegrees;
  maxMotorTorque_ = maxTorque;
  if (auto* joint = static_cast<b2RevoluteJoint*>(Joint())) {
    joint->SetMotorSpeed(speedDegrees * kDeg2Rad);
    joint->SetMaxMotorTorque(maxTorque);
  }
}

// Reads 0 while the joint does not hold, the same as a hinge that has not turned.
float HingeJoint2D::JointAngle() const {
  auto* joint = static_cast<b2RevoluteJoint*>(Joint());
  return joint ? joint->GetJointAngle() * kRad2Deg : 0;
}

}  // namespace engine
