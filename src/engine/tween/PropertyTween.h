#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

inline float Add(float a, float b) {
  return a + b;
}
inline Vector2 Add(Vector2 a, Vector2 b) {
  return a + b;
}
inline Vector3 Add(Vector3 a, Vector3 b) {
  return a + b;
}
inline Color Add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

inline float Mix(float a, float b, float t) {
  return Lerp(a, b, t);
}
inline Vector2 Mix(Vector2 a, Vector2 b, float t) {
  return Vector2::Lerp(a, b, t);
}
inline Vector3 Mix(Vector3 a, Vector3 b, float t) {
  return Vector3::Lerp(a, b, t);
}
inline Color Mix(Color a, Color b, float t) {
  return Color::Lerp(a, b, t);
}

// A value read through a getter when the tween starts and written through a setter
// on every update, eased from there to the end value (or by it, when relative).
template <class T>
class PropertyTween : public TweenCore {
 public:
  PropertyTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration) {}

  double Duration() const override { return duration_; }

 protected:
  void Capture() override {
    start_ = getter_();
    if (relative) end_ = Add(start_, end_);
  }
  void RenderAt(int64_t, double head, bool) override {
    float t = duration_ > 0 ? static_cast<float>(head / duration_) : 1.0f;
    setter_(Mix(start_, end_, EaseAt(t)));
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
  float duration_;
};

// Time passing and nothing else: delayed calls.
class WaitTween : public TweenCore {
 public:
  explicit WaitTween(float seconds) : seconds_(seconds) {}
  double Duration() const override { return seconds_; }

 protected:
  void RenderAt(int64_t, double, bool) override {}

 private:
  float seconds_;
};

// An angle in degrees about z that turns the shortest way to its end, unless relative.
class AngleTween : public PropertyTween<float> {
 public:
  using PropertyTween<float>::PropertyTween;

 protected:
  void Capture() override {
    PropertyTween<float>::Capture();
    if (relative) return;
    float delta = std::remainder(end_ - start_, 360.0f);
    if (delta <= -180) delta += 360;
    end_ = start_ + delta;
  }
};

}  // namespace engine::detail
