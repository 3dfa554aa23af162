/*
 * Splits an outline into convex pieces by ear clipping. Outlines with too few points or almost no
 * area are dropped first, and the rest are turned counter-clockwise, because the corner tests read
 * a positive cross product as convex. A small convex outline is returned whole.
 */
#include "engine/physics/ConvexPieces.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(const std::vector<Vector2>& points) {
  float area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2& p = points[i];
    const Vector2& q = points[(i + 1) % points.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& ccw) {
  for (size_t i = 0; i < ccw.size(); ++i)
    if (Cross(ccw[i], ccw[(i + 1) % ccw.size()], ccw[(i + 2) % ccw.size()]) < 0) return false;
  return true;
}

// Points on an edge count as inside, so a corner whose triangle touches another vertex is not cut.
bool Inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<std::vector<Vector2>> ConvexPieces(std::vector<Vector2> outline, int maxVertices) {
  std::vector<std::vector<Vector2>> pieces;
  if (outline.size() < 3) return pieces;
  float area = SignedArea(outline);
  if (std::fabs(area) < 1e-8f) return pieces;
  if (area < 0) std::reverse(outline.begin(), outline.end());
  // A convex outline with too many points is cut too: ten points with a limit of eight become
  // eight triangles, provided no three lie on a line.
  if (IsConvex(outline) && static_cast<int>(outline.size()) <= maxVertices) {
    pieces.push_back(std::move(outline));
    return pieces;
  }
  // Ear clipping: cut off a convex corner that holds no other point, until three are left.
  std::vector<Vector2> rest = std::move(outline);
  while (rest.size() > 3) {
    size_t n = rest.size();
    bool cut = false;
    for (size_t i = 0; i < n && !cut; ++i) {
      Vector2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        empty = !Inside(rest[j], a, b, c);
      }
      if (!empty) continue;
      pieces.push_back({a, b, c});
      rest.erase(rest.begin() + static_cast<long>(i));
      cut = true;
    }
    // Pieces already cut are dropped as well, so the caller gets no partial shape.
    if (!cut) return {};  // self-crossing outline
  }
  // A flat last triangle is left out.
  if (Cross(rest[0], rest[1], rest[2]) > 0) pieces.push_back(rest);
  return pieces;
}

}  // namespace engine
