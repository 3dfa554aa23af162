#pragma once

#include "engine/physics/Joint2D.h"

namespace engine {

// Pulls the two anchors towards a distance like a spring; frequency 0 makes it rigid.
class SpringJoint2D : public Joint2D {
 public:
  static void Describe(FieldList<SpringJoint2D>& f);
  SpringJoint2D() : Joint2D(false) {}

  float Distance() const { return distance_; }
  void SetDistance(float distance);
  // Measures the distance between the anchors when the joint is made.
  bool AutoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool automatic);
  float Frequency() const { return frequency_; }  // oscillations per second
  void SetFrequency(float frequency);
  float DampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

 protected:
  b2Joint* Create(Physics& physics, const Ends& ends) override;

 private:
  void ApplySpring();

  float distance_ = 0.005f;
  bool autoConfigureDistance_ = true;
  float frequency_ = 1;
  float dampingRatio_ = 0;
};

// Keeps the anchors at a distance, or at most at it.
class DistanceJoint2D : public Joint2D {
 public:
  static void Describe(FieldList<DistanceJoint2D>& f);
  DistanceJoint2D() : Joint2D(false) {}

  float Distance() const { return distance_; }
  void SetDistance(float distance);
  bool AutoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool automatic);
  bool MaxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool maxOnly);

 protected:
  b2Joint* Create(Physics& physics, const Ends& ends) override;

 private:
  void ApplyLimits();

  float distance_ = 1;
  bool autoConfigureDistance_ = true;
  bool maxDistanceOnly_ = false;
};

// Lets the two bodies turn about a shared point. Angles are the own body's rotation
// relative to the connected body since the joint was made, in degrees.
class HingeJoint2D : public Joint2D {
 public:
  static void Describe(FieldList<HingeJoint2D>& f);
  HingeJoint2D() : Joint2D(true) {}

  bool UseLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  float LowerAngle() const { return lowerAngle_; }
  float UpperAngle() const { return upperAngle_; }
  void SetLimits(float lowerDegrees, float upperDegrees);
  bool UseMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  float MotorSpeed() const { return motorSpeed_; }  // degrees per second
  float MaxMotorTorque() const { return maxMotorTorque_; }
  void SetMotor(float speedDegrees, float maxTorque);
  float JointAngle() const;  // degrees

 protected:
  b2Joint* Create(Physics& physics, const Ends& ends) override;

 private:
  bool useLimits_ = false;
  float lowerAngle_ = 0;
  float upperAngle_ = 359;
  bool useMotor_ = false;
  float motorSpeed_ = 0;
  float maxMotorTorque_ = 10000;
};

}  // namespace engine
