/*
 * Turns a progress value into an eased one. Evaluate pins both ends, then KindOf splits the ease
 * into a curve family and a form. Each ordinary family has only its In curve written out in In;
 * the Out and InOut forms are mirrored from it. Flash curves take their own route, where the form
 * bends the time fed to Flash.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Sine through Bounce must keep the order of the triples in Ease, because KindOf casts between
// them.
enum class Family { Linear, Sine, Quad, Cubic, Quart, Expo, Circ, Back, Elastic, Bounce, Flash };
enum class Form { In, Out, InOut, Plain };

struct Kind {
  Family family;
  Form form;
};

Kind KindOf(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return {Family::Linear, Form::Plain};
    case Ease::Flash:
      return {Family::Flash, Form::Plain};
    case Ease::InFlash:
      return {Family::Flash, Form::In};
    case Ease::OutFlash:
      return {Family::Flash, Form::Out};
    case Ease::InOutFlash:
      return {Family::Flash, Form::InOut};
    default:
      break;
  }
  // The other curves come in In, Out, InOut triples from InSine on.
  int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  // OutCubic lies 7 after InSine: 7 / 3 = 2 steps past Sine is Cubic, and 7 % 3 = 1 is Out.
  return {static_cast<Family>(static_cast<int>(Family::Sine) + index / 3),
          static_cast<Form>(index % 3)};
}

float OutBounce(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1 / d) return k * t * t;
  // Each later hop recentres t on its own lowest point; this one starts at 1, dips to 0.75 and
  // returns to 1.
  if (t < 2 / d) return t -= 1.5f / d, k * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, k * t * t + 0.9375f;
  return t -= 2.625f / d, k * t * t + 0.984375f;
}

float OutElastic(float t, EaseShape shape) {
  // Below 1 the asin argument would exceed 1 and give NaN.
  float a = std::max(shape.amplitude, 1.0f);
  float p = shape.period > 0 ? shape.period : 0.3f;
  // Phase shift that makes the sine -1/a at t = 0, so the curve starts at 1 - 1 = 0.
  float s = p / (2 * kPi) * std::asin(1 / a);
  return 1 + a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p);
}

float In(Family family, float t, EaseShape shape) {
  switch (family) {
    case Family::Sine:
      return 1 - std::cos(t * kPi / 2);
    case Family::Quad:
      return t * t;
    case Family::Cubic:
      return t * t * t;
    case Family::Quart:
      return t * t * t * t;
    case Family::Expo:
      return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Family::Circ:
      // Rounding could push the difference below zero, which sqrt would turn into NaN.
      return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Family::Back:
      return t * t * ((shape.amplitude + 1) * t - shape.amplitude);
    case Family::Elastic:
      return 1 - OutElastic(1 - t, shape);
    case Family::Bounce:
      return 1 - OutBounce(1 - t);
    default:
      return t;
  }
}

float InOut(Family family, float t, EaseShape shape) {
  // Two half-size copies meet at 0.5; for Quad, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
  return t < 0.5f ? In(family, 2 * t, shape) / 2 : 1 - In(family, 2 - 2 * t, shape) / 2;
}

float Flash(float u, EaseShape shape) {
  float n = std::max(1.0f, std::round(shape.amplitude));
  // An odd number of half swings makes the wave finish at 1: n = 2 gives three, reaching 1 at u =
  // 1/3, 0 at 2/3 and 1 again at the end.
  float wave = (1 - std::cos(kPi * (2 * n - 1) * u)) / 2;
  float damping = shape.period > 0 ? std::pow(1 - u, shape.period) : 1.0f;
  return 1 - (1 - wave) * damping;
}

}  // namespace

EaseShape DefaultShape(Ease ease) {
  switch (KindOf(ease).family) {
    case Family::Back:
      return {1.70158f, 0};
    case Family::Elastic:
      return {1, 0.3f};
    case Family::Flash:
      return {1, 0};
    default:
      return {0, 0};
  }
}

float Evaluate(Ease ease, float t) {
  return Evaluate(ease, t, DefaultShape(ease));
}

float Evaluate(Ease ease, float t, EaseShape shape) {
  // Exact ends whatever the curve's rounding.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  Kind kind = KindOf(ease);
  // Handled before the general forms, since In has no Flash case and would return t unchanged.
  if (kind.family == Family::Flash) {
    switch (kind.form) {
      case Form::In:
        return Flash(t * t, shape);
      case Form::Out:
        return Flash(1 - (1 - t) * (1 - t), shape);
      case Form::InOut:
        return Flash(InOut(Family::Quad, t, shape), shape);
      default:
        return Flash(t, shape);
    }
  }
  switch (kind.form) {
    case Form::In:
      return In(kind.family, t, shape);
    case Form::Out:
      return 1 - In(kind.family, 1 - t, shape);
    case Form::InOut:
      return InOut(kind.family, t, shape);
    default:
      return t;
  }
}

}  // namespace engine
