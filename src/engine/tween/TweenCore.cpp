/*
 * Turns a position on a tween's own clock into a loop, a point within it and the callbacks due.
 * Goto() is the centre: Locate() does the arithmetic, RenderAt() of the derived class shows the
 * result, and startFired and completeFired keep start and completion to one firing per run.
 * Callbacks may kill the tween, so Stopped() is asked again before going on.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::detail {

double TweenCore::Span() const {
  double duration = std::max(Duration(), 0.0);
  // Loops of no length add nothing, so even an endless tween then ends after the delay. Otherwise
  // delay 0.5, duration 2 and 3 loops give 6.5.
  if (duration == 0) return delay;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + duration * loops;
}

void TweenCore::SetTarget(const Object* object) {
  target = object;
  targetToken_ = object ? object->LifeToken() : std::weak_ptr<void>();
}

void TweenCore::SetLoops(int count, LoopType type) {
  loops = count < 0 ? -1 : std::max(count, 1);
  loopType = type;
}

bool TweenCore::Stopped() {
  if (!killed && target && targetToken_.expired()) killed = true;
  return killed;
}

TweenCore::Place TweenCore::Locate(double t) const {
  double duration = Duration();
  if (duration <= 0) return {0, 0, true};
  if (loops >= 0 && t >= duration * loops) {
    int64_t last = loops - 1;
    // A yoyo with an even count ends at its start: duration 2 and 2 loops give last = 1, a
    // backward pass, so head 0.
    return {last, IsForwardPass(last) ? duration : 0, true};
  }
  auto pass = static_cast<int64_t>(std::floor(t / duration));
  double x = std::clamp(t - static_cast<double>(pass) * duration, 0.0, duration);
  // With duration 2 in yoyo, t = 3.5 is pass 1 and x = 1.5, shown backward as head 0.5.
  return {pass, IsForwardPass(pass) ? x : duration - x, false};
}

std::string TweenCore::Describe() {
  if (Stopped() && target) return "a tween of a destroyed object";
  if (const auto* object = dynamic_cast<const GameObject*>(target))
    return "a tween of " + object->Path();
  if (const auto* component = dynamic_cast<const Component*>(target))
    return "a tween of " + component->Describe();
  return id.empty() ? "a tween" : "the tween \"" + id + "\"";
}

// A throwing callback is logged; the tween and the frame go on.
void TweenCore::Call(const std::function<void()>& callback) {
  // A copy: the callback may replace or drop the very function that runs.
  auto run = callback;
  if (!run) return;
  try {
    run();
  } catch (const std::exception& e) {
    LogError("A callback of " + Describe() + " failed: " + e.what());
  } catch (...) {
    LogError("A callback of " + Describe() + " failed");
  }
}

void TweenCore::Goto(double newPos) {
  if (Stopped()) return;
  if (newPos < pos) {
    pos = newPos;
    if (captured) {
      Place place = Locate(std::max(0.0, newPos - delay));
      RenderAt(place.pass, place.head, false);
    }
    return;
  }
  // startFired is tested too, so a tween without delay still starts at position 0.
  if (newPos == pos && startFired) return;
  pos = newPos;
  if (newPos < delay) return;
  ++busy_;
  if (!startFired) {
    startFired = true;
    // Stays set through Rewind(), so a replay uses the first start values, not the property's
    // present ones.
    if (!captured) {
      Capture();
      captured = true;
    }
    Call(onStart);
  }
  if (!Stopped()) {
    Place place = Locate(newPos - delay);
    RenderAt(place.pass, place.head, true);
    if (!Stopped()) Call(onUpdate);
    if (!Stopped() && place.done && !completeFired) {
      completeFired = true;
      Call(onComplete);
    }
  }
  --busy_;
}

void TweenCore::Rewind() {
  if (captured) RenderAt(0, 0, false);
  ResetClock();
}

void TweenCore::ResetClock() {
  pos = 0;
  startFired = false;
  completeFired = false;
}

void TweenCore::Kill(bool complete) {
  if (Stopped()) return;
  if (complete && busy_ == 0) {
    double end = Span();
    if (std::isinf(end)) {
      // Endless: finish the current loop, or the next one when this one runs backward.
      double duration = Duration();
      auto pass = static_cast<int64_t>(std::floor(std::max(0.0, pos - delay) / duration));
      if (!IsForwardPass(pass)) ++pass;
      // With duration 2, no delay and yoyo, both pos 3 (backward pass 1) and pos 5 (pass 2) lead
      // to 6.
      end = delay + duration * static_cast<double>(pass + 1);
    }
    Goto(end);
    if (Stopped()) return;
    // Locate() does not report an endless tween that has a length as done, so Goto() has not fired
    // completion for it.
    if (!completeFired) {
      completeFired = true;
      Call(onComplete);
      if (Stopped()) return;
    }
  }
  // Set before the callback, so a Kill() from within OnKill returns at once.
  killed = true;
  Call(onKill);
}

}  // namespace engine::detail
