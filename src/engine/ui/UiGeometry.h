#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Transform;

// An axis-aligned rectangle: x, y is its bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

// Plane maps between UI spaces, built from transforms (scale, then rotation, then offset).
Affine2 LocalAffine(const Transform& transform);
Affine2 Compose(const Affine2& outer, const Affine2& inner);
Affine2 Inverse(const Affine2& map);
// True when the map squeezes everything to a line or a point (an object scaled to zero).
bool Collapsed(const Affine2& map);

// The rectangle's corners through map, counter-clockwise from the bottom-left.
std::vector<Vector2> Corners(const Rect& rect, const Affine2& map);

// A convex polygon, counter-clockwise, in screen pixels.
using ConvexPolygon = std::vector<Vector2>;

ConvexPolygon Intersect(const ConvexPolygon& subject, const ConvexPolygon& clip);
bool Contains(const ConvexPolygon& polygon, Vector2 point);

// Triangles in screen pixels with their colours and texture coordinates.
struct UiMesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners bottom-left, bottom-right, top-right, top-left; uv0 bottom-left, uv1 top-right.
  void AddQuad(const Vector2 corners[4], Color color, Vector2 uv0, Vector2 uv1);
};

// The box around a mesh's vertices (which must not be empty).
struct MeshBounds {
  Vector2 low, high;
};
MeshBounds BoundsOf(const UiMesh& mesh);

// Appends to out the parts of mesh inside the clip polygon.
void ClipInside(const UiMesh& mesh, const ConvexPolygon& clip, UiMesh& out);
// Appends to out the parts of mesh outside the clip polygon (a cut-out).
void ClipOutside(const UiMesh& mesh, const ConvexPolygon& clip, UiMesh& out);

}  // namespace engine
