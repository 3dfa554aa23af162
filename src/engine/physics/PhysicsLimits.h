#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/resources/FieldTraits.h"

namespace engine {

// How large and how far physics values may be: far beyond any level, and well
// inside what Box2D's float arithmetic (areas, inertia) survives.
constexpr float kLargestExtent = 1e4f;  // sizes, offsets, outline points, radii
constexpr float kFarthest = 1e5f;       // world positions, shape points on a body

constexpr FieldRange kExtentRange{-kLargestExtent, kLargestExtent};
constexpr FieldRange kSizeRange{0, kLargestExtent};
constexpr FieldRange kRateRange{0, 1e6f};  // drags, frequencies, damping ratios, masses

inline bool WithinWorld(Vector2 p) {
  return std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest;  // false for NaN
}

// The nearest place inside the world (the origin for NaN).
inline Vector2 IntoWorld(Vector2 p) {
  auto clamp = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kFarthest, kFarthest); };
  return {clamp(p.x), clamp(p.y)};
}

}  // namespace engine
