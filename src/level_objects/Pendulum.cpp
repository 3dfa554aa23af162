/*
 * Keeps a swing going by having each finished tween start the next one the opposite way; the chain
 * ends once the swinging object or the pendulum is gone.
 */
#include "level_objects/Pendulum.h"

#include "engine/tween/Tweening.h"

namespace {
engine::ComponentRegistration<Pendulum> registration("Pendulum");
}  // namespace

void Pendulum::Describe(engine::FieldList<Pendulum>& f) {
  f.Field("rotationObj", &Pendulum::rotationObj)
      .Field("moveTime", &Pendulum::moveTime)
      .Field("leftAngle", &Pendulum::leftAngle)
      .Field("rightAngle", &Pendulum::rightAngle);
}

void Pendulum::OnFirstFrame() {
  isClockwise = true;
  // The first swing gets half the time, which suits an object that starts midway: with moveTime 2
  // it takes 1 second, and later swings take 2.
  Swing(moveTime * 0.5f);
}

void Pendulum::Swing(float time) {
  if (!rotationObj) return;
  float to = isClockwise ? leftAngle : rightAngle;
  // The tween targets the swinging object; the pendulum may go first.
  engine::Ref<Pendulum> self(this);
  engine::tween::LocalRotate(rotationObj->GetTransform(), to, time)
      .SetEase(engine::Ease::Flash)
      .OnComplete([self] {
        if (!self) return;
        self->isClockwise = !self->isClockwise;
        self->Swing(self->moveTime);
      });
}
