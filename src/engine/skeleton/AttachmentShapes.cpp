/*
 * Turns shape descriptions into vertices and triangle indices. Convex shapes become an outline
 * that AppendFan cuts into a fan; Polygon clips ears to handle concave outlines, and Strokes puts
 * together quads and arc fans. Except in SpriteQuad, indices are offset by the vertices already in
 * the attachment, so several pieces can share one.
 */
#include "engine/skeleton/AttachmentShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

namespace {

constexpr int kCircleSegments = 40;
constexpr int kCornerSegments = 8;
// Counts a full circle: single dots use it directly, and AppendArc derives its step of pi/8 from
// it.
constexpr int kCapSegments = 16;

Vector2 Rotate(Vector2 p, float degrees) {
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A convex outline as a fan around its first point, appended to `out`.
void AppendFan(Attachment& out, const std::vector<Vector2>& outline) {
  // Taken before the insert, so that it is the index of the first new vertex. Four points give the
  // triangles 0 1 2 and 0 2 3, shifted by base.
  auto base = static_cast<uint16_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), outline.begin(), outline.end());
  for (size_t i = 1; i + 1 < outline.size(); ++i) {
    out.triangles.push_back(base);
    out.triangles.push_back(static_cast<uint16_t>(base + i));
    out.triangles.push_back(static_cast<uint16_t>(base + i + 1));
  }
}

std::vector<Vector2> EllipseOutline(Vector2 center, float rotation, float rx, float ry,
                                    int segments) {
  std::vector<Vector2> outline;
  for (int i = 0; i < segments; ++i) {
    float t = 2 * kPi * i / segments;
    outline.push_back(center + Rotate({rx * std::cos(t), ry * std::sin(t)}, rotation));
  }
  return outline;
}

// Positive when the path from o through a to b turns counter-clockwise, zero when the three are on
// one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The triangle must be counter-clockwise. Points on its border count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

// Expects an attachment without vertices, since the indices start at 0. The corners run
// counter-clockwise from (-hw, -hh), and v is 1 along that lower edge.
void SpriteQuad(Attachment& out, Vector2 center, float rotation, float width, float height) {
  float hw = width / 2, hh = height / 2;
  for (Vector2 corner : {Vector2{-hw, -hh}, Vector2{hw, -hh}, Vector2{hw, hh}, Vector2{-hw, hh}})
    out.vertices.push_back(center + Rotate(corner, rotation));
  out.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  out.triangles = {0, 1, 2, 0, 2, 3};
}

void Ellipse(Attachment& out, Vector2 center, float rotation, float radiusX, float radiusY) {
  AppendFan(out, EllipseOutline(center, rotation, radiusX, radiusY, kCircleSegments));
}

void RoundedRect(Attachment& out, Vector2 center, float rotation, float width, float height,
                 float cornerRadius) {
  // Limits the radius to half the shorter side: a 10 by 4 box asked for 5 gets 2, and its corner
  // centers lie at x = 3 and -3, y = 0. Width and height must not be negative, as clamp needs
  // ordered bounds.
  float r = std::clamp(cornerRadius, 0.0f, std::min(width, height) / 2);
  float hw = width / 2 - r, hh = height / 2 - r;
  std::vector<Vector2> outline;
  const Vector2 corners[] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
  for (int k = 0; k < 4; ++k) {
    // Both ends of each quarter circle are included, and the straight sides come from joining one
    // corner's last point to the next one's first.
    for (int i = 0; i <= kCornerSegments; ++i) {
      float t = kPi / 2 * (k + static_cast<float>(i) / kCornerSegments);
      Vector2 p = corners[k] + Vector2{r * std::cos(t), r * std::sin(t)};
      outline.push_back(center + Rotate(p, rotation));
    }
  }
  AppendFan(out, outline);
}

bool Polygon(Attachment& out, const std::vector<Vector2>& points) {
  size_t n = points.size();
  // Twice the signed area, 2 for a counter-clockwise unit square. The sign gives the winding;
  // fewer than three points sum to zero and are refused below.
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& p = points[i];
    const Vector2& q = points[(i + 1) % n];
    area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  if (std::fabs(area) < 1e-9) return false;
  // Ear clipping on a counter-clockwise copy of the outline.
  std::vector<int> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<int>(area > 0 ? i : n - 1 - i);
  auto base = static_cast<uint16_t>(out.vertices.size());
  // Collected apart, so that a failure leaves the attachment unchanged.
  std::vector<uint16_t> triangles;
  size_t misses = 0;
  for (size_t i = 0; ring.size() > 3;) {
    // Every corner left has been tried since the last cut without finding an ear, so going on
    // would never end.
    if (misses > ring.size()) return false;
    size_t m = ring.size();
    int ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
    Vector2 a = points[ia], b = points[ib], c = points[ic];
    // An ear is a convex corner whose triangle holds no other point of the ring; cutting it off
    // leaves a smaller polygon.
    bool ear = Cross(a, b, c) > 0;
    for (size_t j = 0; ear && j < m; ++j) {
      int k = ring[j];
      if (k == ia || k == ib || k == ic) continue;
      if (InTriangle(points[k], a, b, c)) ear = false;
    }
    if (!ear) {
      ++misses;
      i = (i + 1) % m;
      continue;
    }
    for (int k : {ia, ib, ic}) triangles.push_back(static_cast<uint16_t>(base + k));
    ring.erase(ring.begin() + static_cast<long>(i % m));
    misses = 0;
    // After the erase, i already names the following corner and only has to wrap when the last one
    // was cut.
    i = i % ring.size();
  }
  if (Cross(points[ring[0]], points[ring[1]], points[ring[2]]) <= 0) return false;
  for (int k : ring) triangles.push_back(static_cast<uint16_t>(base + k));
  out.vertices.insert(out.vertices.end(), points.begin(), points.end());
  out.triangles.insert(out.triangles.end(), triangles.begin(), triangles.end());
  return true;
}

// A pie slice around center from one angle to another (radians, the short way).
void AppendArc(Attachment& out, Vector2 center, float r, float from, float to) {
  // Wraps the difference into -pi to pi. From 3 to -3 radians the raw difference is -6, but the
  // sweep is about 0.28, across the half turn.
  float sweep = std::remainder(to - from, 2 * kPi);
  // A sweep of 1 radian takes 3 segments. At least one is kept, since the loop below divides by
  // the count.
  int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / kCapSegments * 2))));
  std::vector<Vector2> fan{center};
  for (int k = 0; k <= segments; ++k) {
    float t = from + sweep * static_cast<float>(k) / static_cast<float>(segments);
    fan.push_back(center + Vector2{std::cos(t), std::sin(t)} * r);
  }
  AppendFan(out, fan);
}

// Segments as quads, round caps at the ends, and round joins only over the
// outer side of each turn, so smooth curves cost few triangles.
void Strokes(Attachment& out, const std::vector<std::vector<Vector2>>& paths, float width) {
  float r = width / 2;
  for (const auto& path : paths) {
    // A single point becomes a dot. It has no directions, so the caps and joins below are skipped,
    // as they are for an empty path.
    if (path.size() == 1) AppendFan(out, EllipseOutline(path[0], 0, r, r, kCapSegments));
    std::vector<Vector2> directions;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      Vector2 along = (path[i + 1] - path[i]).Normalized();
      directions.push_back(along);
      Vector2 side = Vector2{-along.y, along.x} * r;
      AppendFan(out, {path[i] - side, path[i + 1] - side, path[i + 1] + side, path[i] + side});
    }
    if (directions.empty()) continue;
    auto angleOf = [](Vector2 v) { return std::atan2(v.y, v.x); };
    float startAngle = angleOf(directions.front());
    AppendArc(out, path.front(), r, startAngle + kPi / 2, startAngle + kPi * 1.5f);
    float endAngle = angleOf(directions.back());
    AppendArc(out, path.back(), r, endAngle - kPi / 2, endAngle + kPi / 2);
    for (size_t i = 1; i < directions.size(); ++i) {
      Vector2 a = directions[i - 1], b = directions[i];
      float turn = a.x * b.y - a.y * b.x;
      // For a turn to the left the gap between the two quads opens on the right, so the arc runs
      // between their right-hand normals; the inner side already overlaps.
      float outer = turn > 0 ? -kPi / 2 : kPi / 2;  // the side the turn opens
      AppendArc(out, path[i], r, angleOf(a) + outer, angleOf(b) + outer);
    }
  }
}

}  // namespace engine::shapes
