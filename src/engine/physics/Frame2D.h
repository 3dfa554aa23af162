#pragma once

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A transform's placement in the world on the plane: the same math as Transform, walked
// once, so that many children of one parent cost one walk.
struct Frame2D {
  // Maps a local point p to (a p.x + c p.y + t.x, b p.x + d p.y + t.y).
  float a = 1, b = 0, c = 0, d = 1;
  Vector2 t;
  float rotation = 0;  // degrees, summed like Transform::Rotation
  Vector2 scale{1, 1};

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
  Vector2 ApplyInverse(Vector2 p) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) det = det < 0 ? -1e-12f : 1e-12f;
    float x = p.x - t.x, y = p.y - t.y;
    return {(d * x - c * y) / det, (a * y - b * x) / det};
  }
  // The frame of a child placed in this one.
  Frame2D Child(const Transform& local) const {
    Vector3 s = local.LocalScale();
    float r = local.LocalRotation() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Local matrix: rotation after scale.
    float la = cs * s.x, lb = sn * s.x, lc = -sn * s.y, ld = cs * s.y;
    Frame2D f;
    f.a = a * la + c * lb;
    f.b = b * la + d * lb;
    f.c = a * lc + c * ld;
    f.d = b * lc + d * ld;
    f.t = Apply(local.LocalPosition().XY());
    f.rotation = rotation + local.LocalRotation();
    f.scale = {scale.x * s.x, scale.y * s.y};
    return f;
  }
  // The world frame of a transform; the world itself for nothing.
  static Frame2D Of(const Transform* transform) {
    if (!transform) return {};
    return Of(transform->Parent()).Child(*transform);
  }
};

}  // namespace engine
