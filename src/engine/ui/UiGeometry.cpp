#include "engine/ui/UiGeometry.h"

#include <algorithm>

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Affine2 LocalAffine(const Transform& transform) {
  // Most UI is not turned: no sine and cosine for every object every frame.
  float r = transform.LocalRotation() * kDeg2Rad;
  float c = r == 0 ? 1 : std::cos(r), s = r == 0 ? 0 : std::sin(r);
  Vector3 scale = transform.LocalScale();
  Vector3 p = transform.LocalPosition();
  return {c * scale.x, -s * scale.y, s * scale.x, c * scale.y, p.x, p.y};
}

Affine2 Compose(const Affine2& o, const Affine2& i) {
  return {o.a * i.a + o.b * i.c, o.a * i.b + o.b * i.d,          o.c * i.a + o.d * i.c,
          o.c * i.b + o.d * i.d, o.a * i.tx + o.b * i.ty + o.tx, o.c * i.tx + o.d * i.ty + o.ty};
}

MeshBounds BoundsOf(const UiMesh& mesh) {
  MeshBounds bounds{mesh.vertices[0].position, mesh.vertices[0].position};
  for (const Vertex& v : mesh.vertices) {
    bounds.low = {std::min(bounds.low.x, v.position.x), std::min(bounds.low.y, v.position.y)};
    bounds.high = {std::max(bounds.high.x, v.position.x), std::max(bounds.high.y, v.position.y)};
  }
  return bounds;
}

bool Collapsed(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) < 1e-12f; }

Affine2 Inverse(const Affine2& m) {
  if (Collapsed(m)) return {0, 0, 0, 0, 0, 0};  // a collapsed object maps nothing back
  float det = m.a * m.d - m.b * m.c;
  float a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
  return {a, b, c, d, -(a * m.tx + b * m.ty), -(c * m.tx + d * m.ty)};
}

std::vector<Vector2> Corners(const Rect& rect, const Affine2& map) {
  Vector2 lo = rect.Min(), hi = rect.Max();
  std::vector<Vector2> corners{map.Apply(lo), map.Apply({hi.x, lo.y}), map.Apply(hi),
                               map.Apply({lo.x, hi.y})};
  // A mirrored map turns the winding; the clip tests expect counter-clockwise.
  if (map.a * map.d - map.b * map.c < 0) std::swap(corners[1], corners[3]);
  return corners;
}

namespace {

float Side(Vector2 a, Vector2 b, Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

Vertex Mix(const Vertex& p, const Vertex& q, float t) {
  return {Vector2::Lerp(p.position, q.position, t), Color::Lerp(p.color, q.color, t),
          Vector2::Lerp(p.uv, q.uv, t)};
}

// One step of polygon clipping: keeps in result the part on the left of a-b (or the right
// when keepRight). The caller's buffers are reused: a frame clips many triangles.
void ClipEdge(const std::vector<Vertex>& polygon, Vector2 a, Vector2 b, bool keepRight,
              std::vector<Vertex>& result) {
  result.clear();
  size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vertex& p = polygon[i];
    const Vertex& q = polygon[(i + 1) % n];
    float sp = Side(a, b, p.position), sq = Side(a, b, q.position);
    if (keepRight) sp = -sp, sq = -sq;
    if (sp >= 0) result.push_back(p);
    if ((sp >= 0) != (sq >= 0)) result.push_back(Mix(p, q, sp / (sp - sq)));
  }
}

// Cuts polygon by a-b in place, with scratch as the other buffer.
void KeepLeft(std::vector<Vertex>& polygon, Vector2 a, Vector2 b, std::vector<Vertex>& scratch) {
  ClipEdge(polygon, a, b, false, scratch);
  polygon.swap(scratch);
}

void AddFan(const std::vector<Vertex>& polygon, UiMesh& out) {
  if (polygon.size() < 3) return;
  auto base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), polygon.begin(), polygon.end());
  for (uint32_t i = 1; i + 1 < polygon.size(); ++i)
    out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
}

// Each triangle turned counter-clockwise, in one buffer that visit may change.
template <class Visit>
void ForEachTriangle(const UiMesh& mesh, Visit visit) {
  std::vector<Vertex> triangle;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    triangle.assign({mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                     mesh.vertices[mesh.indices[i + 2]]});
    if (Side(triangle[0].position, triangle[1].position, triangle[2].position) < 0)
      std::swap(triangle[1], triangle[2]);
    visit(triangle);
  }
}

}  // namespace

ConvexPolygon Intersect(const ConvexPolygon& subject, const ConvexPolygon& clip) {
  std::vector<Vertex> polygon;
  for (Vector2 p : subject) polygon.push_back({p, {}, {}});
  std::vector<Vertex> scratch;
  for (size_t i = 0; i < clip.size() && !polygon.empty(); ++i)
    KeepLeft(polygon, clip[i], clip[(i + 1) % clip.size()], scratch);
  ConvexPolygon result;
  for (const Vertex& v : polygon) result.push_back(v.position);
  return result;
}

bool Contains(const ConvexPolygon& polygon, Vector2 point) {
  if (polygon.size() < 3) return false;
  for (size_t i = 0; i < polygon.size(); ++i)
    if (Side(polygon[i], polygon[(i + 1) % polygon.size()], point) < 0) return false;
  return true;
}

void UiMesh::AddQuad(const Vector2 corners[4], Color color, Vector2 uv0, Vector2 uv1) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({corners[0], color, uv0});
  vertices.push_back({corners[1], color, {uv1.x, uv0.y}});
  vertices.push_back({corners[2], color, uv1});
  vertices.push_back({corners[3], color, {uv0.x, uv1.y}});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ClipInside(const UiMesh& mesh, const ConvexPolygon& clip, UiMesh& out) {
  std::vector<Vertex> scratch;
  ForEachTriangle(mesh, [&](std::vector<Vertex>& polygon) {
    // Most triangles of a mesh that crosses a mask's edge lie wholly on one side of it.
    bool inside = true;
    for (size_t i = 0; i < clip.size(); ++i) {
      Vector2 a = clip[i], b = clip[(i + 1) % clip.size()];
      int in = 0;
      for (const Vertex& v : polygon) in += Side(a, b, v.position) >= 0;
      if (in == 0) return;
      inside = inside && in == 3;
    }
    if (inside) return AddFan(polygon, out);
    for (size_t i = 0; i < clip.size() && !polygon.empty(); ++i)
      KeepLeft(polygon, clip[i], clip[(i + 1) % clip.size()], scratch);
    AddFan(polygon, out);
  });
}

void ClipOutside(const UiMesh& mesh, const ConvexPolygon& clip, UiMesh& out) {
  // Outside a convex region is the union of the parts beyond each edge, each
  // taken from what the earlier edges kept: the pieces do not overlap.
  std::vector<Vertex> beyond, scratch;
  ForEachTriangle(mesh, [&](std::vector<Vertex>& polygon) {
    if (clip.size() < 3) return AddFan(polygon, out);
    for (size_t i = 0; i < clip.size() && !polygon.empty(); ++i) {
      Vector2 a = clip[i], b = clip[(i + 1) % clip.size()];
      ClipEdge(polygon, a, b, true, beyond);
      AddFan(beyond, out);
      KeepLeft(polygon, a, b, scratch);
    }
  });
}

}  // namespace engine
