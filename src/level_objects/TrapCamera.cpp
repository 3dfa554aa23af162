/*
 * Swings the view's local rotation between angle_min and angle_max, turning round at each limit.
 * OnCreate arms the movement through a delayed call, and OnUpdate reads the angle back from the
 * transform instead of storing its own.
 */
#include "level_objects/TrapCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"

namespace {
engine::ComponentRegistration<TrapCamera> registration("TrapCamera");

// Degrees in (-180, 180], as a view's tilt reads either side of upright.
float SignedAngle(float degrees) {
  // fmod keeps the sign of its input, hence the correction: -190 becomes 170, and 350 becomes -10.
  float angle = std::fmod(degrees, 360.0f);
  if (angle < 0) angle += 360;
  return angle > 180 ? angle - 360 : angle;
}
}  // namespace

void TrapCamera::Describe(engine::FieldList<TrapCamera>& f) {
  f.Field("View", &TrapCamera::View)
      .Field("angle_min", &TrapCamera::angle_min)
      .Field("angle_max", &TrapCamera::angle_max)
      .Field("delayStart", &TrapCamera::delayStart)
      .Field("speed", &TrapCamera::speed);
}

void TrapCamera::OnCreate() {
  isMove = false;
  isUp = true;
  engine::tween::DelayedCall(delayStart, [this] { isMove = true; }).SetTarget(*this);
}

void TrapCamera::OnUpdate() {
  if (!isMove || !View) return;
  engine::Transform& view = View->GetTransform();
  float angle = SignedAngle(view.LocalRotation());
  float step = speed * GetEngine().GetTime().DeltaTime();
  if (isUp) {
    // The limit is tested before stepping, so one frame may overshoot; the next snaps to the limit
    // and turns. An angle_max above 180 is never reached, because SignedAngle stops there.
    if (angle >= angle_max) {
      view.SetLocalRotation(angle_max);
      isUp = false;
      return;
    }
    view.SetLocalRotation(angle + step);
  } else {
    if (angle <= angle_min) {
      view.SetLocalRotation(angle_min);
      isUp = true;
      return;
    }
    view.SetLocalRotation(angle - step);
  }
}
