#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/resources/FieldTraits.h"

namespace engine {

// Easing curves: progress t in [0, 1] to eased progress, 0 at t = 0 and 1 at t = 1.
// "In" forms, with Out(t) = 1 - In(1 - t) and InOut(t) = In(2t) / 2 below t = 0.5,
// 1 - In(2 - 2t) / 2 above:
//   Sine     1 - cos(t * pi / 2)
//   Quad     t^2             Cubic  t^3             Quart  t^4
//   Expo     2^(10 (t - 1)), exactly 0 at t = 0
//   Circ     1 - sqrt(1 - t^2)
//   Back     t^2 ((s + 1) t - s), s = amplitude (default 1.70158): dips below 0 before rising
//   Elastic  1 - OutElastic(1 - t); OutElastic = 1 + a 2^(-10t) sin((t - p/(2pi) asin(1/a)) 2pi/p),
//            a = max(amplitude, 1) (default 1), p = period (default 0.3)
//   Bounce   1 - OutBounce(1 - t), OutBounce the usual four parabolic hops (7.5625 t^2 ...)
// Flash curves blink between start and end: n = max(1, round(amplitude)) flashes (default 1),
// damped by period p >= 0 (default 0, undamped):
//   Flash(u)      1 - (1 - w(u)) (1 - u)^p,  w(u) = (1 - cos(pi (2n - 1) u)) / 2
//   InFlash(t)    Flash(t^2)       OutFlash(t)  Flash(1 - (1 - t)^2)
//   InOutFlash(t) Flash(InOutQuad(t))
// With the defaults Flash is a smooth swing that leaves and arrives at rest.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// A caller's own curve (an editor-drawn one, for example).
using EaseFunction = std::function<float(float)>;

// The amplitude (overshoot for Back, flash count for the flashes) and period an ease
// uses when none are given.
struct EaseShape {
  float amplitude;
  float period;
};
EaseShape DefaultShape(Ease ease);

float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, EaseShape shape);

template <>
struct EnumNames<Ease> {
  static constexpr std::array<std::pair<std::string_view, Ease>, 32> values{{
      {"Linear", Ease::Linear},
      {"InSine", Ease::InSine},
      {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad},
      {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},
      {"InCubic", Ease::InCubic},
      {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart},
      {"OutQuart", Ease::OutQuart},
      {"InOutQuart", Ease::InOutQuart},
      {"InExpo", Ease::InExpo},
      {"OutExpo", Ease::OutExpo},
      {"InOutExpo", Ease::InOutExpo},
      {"InCirc", Ease::InCirc},
      {"OutCirc", Ease::OutCirc},
      {"InOutCirc", Ease::InOutCirc},
      {"InBack", Ease::InBack},
      {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},
      {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic},
      {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce},
      {"OutBounce", Ease::OutBounce},
      {"InOutBounce", Ease::InOutBounce},
      {"Flash", Ease::Flash},
      {"InFlash", Ease::InFlash},
      {"OutFlash", Ease::OutFlash},
      {"InOutFlash", Ease::InOutFlash},
  }};
};

}  // namespace engine
