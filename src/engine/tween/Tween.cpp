/*
 * Implements the handle that callers use to set up and control a tween. It holds the core weakly,
 * so setters first go through Live(), which gives null once the core is gone, killed or without
 * its target, and then write into the core's fields. They return the handle whatever happened, so
 * a chain on a dead tween runs through without effect.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Transform.h"

namespace engine {

detail::TweenCore* Tween::Live() const {
  auto core = core_.lock();
  // The lock ends here, so the raw pointer lasts only while the service or a sequence holds the
  // core; use it at once and do not store it.
  return core && !core->Stopped() ? core.get() : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* core = Live()) core->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  return SetEase(ease, DefaultShape(ease).amplitude, DefaultShape(ease).period);
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (auto* core = Live()) {
    core->ease = ease;
    core->shape = {amplitude, period};
    // EaseAt() prefers easeFunction, so a function set earlier would hide the named ease.
    core->easeFunction = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
  if (auto* core = Live()) core->easeFunction = std::move(ease);
  return *this;
}

Tween& Tween::SetEase(const EaseCurve& curve) {
  return SetEase([curve](float t) { return curve.Evaluate(t); });
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* core = Live()) core->SetLoops(count, type);
  return *this;
}

Tween& Tween::SetUpdate(TimeMode mode) {
  if (auto* core = Live()) core->timeMode = mode;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (auto* core = Live()) core->SetTarget(&target);
  return *this;
}

Tween& Tween::SetTarget(const Transform& target) {
  return SetTarget(target.Owner());
}

Tween& Tween::SetId(std::string id) {
  if (auto* core = Live()) core->id = std::move(id);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* core = Live()) core->relative = relative;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto* core = Live()) core->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* core = Live()) core->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* core = Live()) core->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* core = Live()) core->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  // Held: the core must outlive the callbacks that the kill fires.
  if (auto core = core_.lock()) core->Kill(complete);
}

void Tween::Pause() {
  if (auto* core = Live()) core->paused = true;
}

void Tween::Play() {
  if (auto* core = Live()) core->paused = false;
}

void Tween::Restart() {
  auto* core = Live();
  // A placed tween gets its position from its sequence; rewinding it alone would put the two out
  // of step.
  if (!core || core->nested) return;
  core->Rewind();
  core->paused = false;
}

bool Tween::IsActive() const {
  return Live() != nullptr;
}

bool Tween::IsPlaying() const {
  auto* core = Live();
  return core && !core->paused && !core->completeFired;
}

float Tween::Duration() const {
  // Locks directly instead of using Live(), so a killed tween still reports its length while its
  // core exists.
  auto core = core_.lock();
  return core ? static_cast<float>(core->Duration()) : 0.0f;
}

detail::WaitAwaitable WaitForCompletion(const Tween& tween) {
  // Captures a weak pointer, so waiting does not keep the tween alive, and a core already gone
  // ends the wait. Pausing does not end it.
  return WaitUntil([core = std::weak_ptr(tween.Core())] {
    auto live = core.lock();
    return !live || live->completeFired || live->Stopped();
  });
}

}  // namespace engine
