#pragma once

#include <box2d/b2_math.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

inline b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
inline Vector2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}
// A placement Box2D takes: inside the world, and an angle that is a number.
inline b2Vec2 ToB2Place(Vector2 p) {
  return ToB2(IntoWorld(p));
}
inline float ToB2Angle(float degrees) {
  return std::isfinite(degrees) ? degrees * kDeg2Rad : 0.0f;
}

}  // namespace engine
