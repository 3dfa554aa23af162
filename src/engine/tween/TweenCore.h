#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// Real time ignores the time scale, so a tween keeps playing while game time is frozen.
enum class TimeMode { Real, Game };
// Restart jumps back to the start after each loop; Yoyo plays every other loop backward.
enum class LoopType { Restart, Yoyo };

template <>
struct EnumNames<LoopType> {
  static constexpr std::array<std::pair<std::string_view, LoopType>, 2> values{
      {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}}};
};

namespace detail {

// The state of one tween or sequence, shared by the Tweens service (or the sequence that
// holds it) and the handles given to callers. Its look at any moment is a function of its
// position `pos` on its own clock (delay included); moving forward fires the callbacks it
// passes, moving backward (a parent sequence playing in yoyo) fires none.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Length of one loop, without the delay.
  virtual double Duration() const = 0;
  // Delay plus every loop; infinite for endless loops.
  double Span() const;

  void Goto(double newPos);
  // Back to the moment before the start: the start values are shown again if they were
  // taken, and the start and completion callbacks will fire again.
  virtual void Rewind();
  void Kill(bool complete);
  // Killed, or its target is gone (which kills it without any callback).
  bool Stopped();

  void SetTarget(const Object* object);
  void SetLoops(int count, LoopType type);
  float EaseAt(float t) const { return easeFunction ? easeFunction(t) : Evaluate(ease, t, shape); }

  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  TimeMode timeMode = TimeMode::Real;
  Ease ease = Ease::OutQuad;
  EaseShape shape = DefaultShape(Ease::OutQuad);
  EaseFunction easeFunction;
  bool relative = false;
  std::string id;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  const Object* target = nullptr;

  double pos = 0;
  bool captured = false;  // start values taken (once, at the first start)
  bool startFired = false;
  bool completeFired = false;
  bool killed = false;
  bool paused = false;
  bool nested = false;  // owned by a sequence, no longer by the service

 protected:
  // Takes the start values when the tween first starts.
  virtual void Capture() {}
  // Shows the given moment of a loop; `head` runs from 0 to Duration() in the tween's
  // forward direction. `forward` tells whether time is moving forward.
  virtual void RenderAt(int64_t pass, double head, bool forward) = 0;
  bool IsForwardPass(int64_t pass) const { return loopType == LoopType::Restart || pass % 2 == 0; }
  // Back to position 0 with the start and completion callbacks still to fire.
  void ResetClock();

 private:
  struct Place {
    int64_t pass;
    double head;
    bool done;
  };
  Place Locate(double t) const;
  void Call(const std::function<void()>& callback);
  std::string Describe();

  std::weak_ptr<void> targetToken_;
  int busy_ = 0;  // inside Goto: a completing Kill must not re-enter it
};

}  // namespace detail
}  // namespace engine
