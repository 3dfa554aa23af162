/*
 * Scales the button to its pressed size and back in two chained tweens, then raises the callback.
 * isAnimRun spans both, so one press runs at a time.
 */
#include "ui/BaseButton.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"

namespace {
engine::ComponentRegistration<BaseButton> registration("BaseButton");
}  // namespace

void BaseButton::Describe(engine::FieldList<BaseButton>& f) {
  f.Field("completedAnimCallback", &BaseButton::completedAnimCallback)
      .Field("percentScale", &BaseButton::percentScale)
      .Field("isSound", &BaseButton::isSound)
      .Method("ButtonClick", &BaseButton::ButtonClick);
}

void BaseButton::ButtonClick() {
  if (isAnimRun) return;  // dropped, not queued
  if (isSound)
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayAudioClip(sound->mainButton);
  isAnimRun = true;
  engine::Transform& transform = GetTransform();
  // Read while no animation runs, thanks to the isAnimRun test; a size taken in mid-press would
  // become the new rest size.
  engine::Vector3 rest = transform.LocalScale();
  // For example 110 gives 1.1 times the rest size, and 5 is raised to 10, giving 0.1.
  float pressed = std::clamp(percentScale, 10.0f, 200.0f) / 100;
  engine::Ref<BaseButton> self = this;
  engine::tween::Scale(transform, {rest.x * pressed, rest.y * pressed, 0}, kStepTime)
      .OnComplete([self, rest] {
        if (!self) return;
        engine::tween::Scale(self->GetTransform(), rest, kStepTime).OnComplete([self] {
          if (!self) return;
          // Cleared before the callback, so a handler may start another press.
          self->isAnimRun = false;
          self->completedAnimCallback.Invoke();
        });
      });
}
