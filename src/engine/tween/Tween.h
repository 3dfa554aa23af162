#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;

// A handle to a running tween. Handles do not keep a tween alive: once it has completed or
// been killed, every call on them does nothing. Options are meant to be set right after the
// tween is made; they take effect from its next update.
//
// Defaults: no delay, Ease::OutQuad, one loop, real time (the time scale does not slow it).
// A tween finishes, fires OnComplete and then OnKill, and is gone. A tween whose target
// has been deleted stops without firing anything.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(core) {}

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(EaseFunction ease);
  Tween& SetEase(const EaseCurve& curve);
  // count -1 loops forever.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetUpdate(TimeMode mode);
  // The tween stops safely when its target is deleted. Transform tweens target their object.
  Tween& SetTarget(const Object& target);
  Tween& SetTarget(const Transform& target);
  Tween& SetId(std::string id);
  // The end value is added to the start value (a rotation then turns the full way).
  Tween& SetRelative(bool relative = true);

  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // With complete, jumps to the end and fires OnComplete first; from inside the tween's own
  // callbacks it only stops.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  // From the start again, delay included.
  void Restart();

  bool IsActive() const;
  bool IsPlaying() const;
  float Duration() const;  // one loop, without the delay

  std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

 protected:
  detail::TweenCore* Live() const;

 private:
  std::weak_ptr<detail::TweenCore> core_;
};

// Waits in a timed routine until the tween has completed or was killed.
detail::WaitAwaitable WaitForCompletion(const Tween& tween);

}  // namespace engine
