/*
 * Turns a list of positions into a triangle strip with optional round caps and adds it to a
 * DrawList. Submit works in steps that build on each other: flatten the points to 2D world space,
 * measure the distance along them, split them at tile ends if the material tiles, then place a
 * vertex pair at each point and add the caps. Width and colour follow the fraction of the total
 * length, not the point's number, so uneven spacing does not distort them.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/LinePatterns.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

static ComponentRegistration<LineRenderer> registration("LineRenderer");

void LineRenderer::Describe(FieldList<LineRenderer>& f) {
  f.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthCurve", &LineRenderer::widthCurve)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("material", &LineRenderer::material)
      .Field("numCapVertices", &LineRenderer::numCapVertices)
      .Field("loop", &LineRenderer::loop);
  DescribeSorting<LineRenderer>(f);
}

// An index out of range yields a default Vector3, and SetPosition ignores one; neither call
// resizes the list.
Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return {};
  return positions[index];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < PositionCount()) positions[index] = position;
}

// The curve scales the width blended between start and end. Its keys must ascend in x, since the
// first key at or past t ends the search; beyond either end the nearest key's value holds. Widths
// 2 and 4 with keys (0, 1) and (1, 0.5) give 3 * 0.75 = 2.25 at t = 0.5.
float LineRenderer::WidthAt(float t) const {
  float width = Lerp(startWidth, endWidth, t);
  if (widthCurve.empty()) return width;
  if (t <= widthCurve.front().x) return width * widthCurve.front().y;
  for (size_t i = 1; i < widthCurve.size(); ++i) {
    Vector2 a = widthCurve[i - 1], b = widthCurve[i];
    if (t <= b.x) return width * Lerp(a.y, b.y, b.x > a.x ? (t - a.x) / (b.x - a.x) : 1.0f);
  }
  return width * widthCurve.back().y;
}

// More tiles than this along one line are drawn stretched instead.
constexpr float kMostTiles = 10000;

static Color Tint(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
static Vector2 Perpendicular(Vector2 v) {
  return {-v.y, v.x};
}

void LineRenderer::Submit(DrawList& list) {
  // World points, without repeats that have no direction.
  std::vector<Vector2> points;
  points.reserve(positions.size() + 1);
  const Transform& t = GetTransform();
  for (const Vector3& p : positions) {
    Vector2 world = useWorldSpace ? p.XY() : t.TransformPoint(p).XY();
    if (points.empty() || (world - points.back()).SqrMagnitude() > 1e-10f) points.push_back(world);
  }
  // A loop is closed by repeating its first point, unless the given positions already end there.
  if (loop && points.size() > 2 && (points.front() - points.back()).SqrMagnitude() > 1e-10f)
    points.push_back(points.front());
  if (points.size() < 2) return;

  // Running distance from the start to each point; it drives both the fraction f and the tile
  // coordinates.
  std::vector<float> along(points.size(), 0);
  for (size_t i = 1; i < points.size(); ++i)
    along[i] = along[i - 1] + Vector2::Distance(points[i - 1], points[i]);
  float total = along.back();
  if (total <= 0) return;

  const Material* m = material.get();
  const Texture* texture = m && m->texture ? m->texture.get() : SoftLineTexture().get();
  bool tile = m && m->texture && m->textureMode == Material::TextureMode::Tile;
  float tileLength = m ? m->tileLength : 1;
  // The renderer takes texture coordinates from 0 to 1 only: a tiled line gets a
  // point at every tile's end, and each of its segments its own vertices.
  if (tile && tileLength > 0 && total / tileLength < kMostTiles) {
    std::vector<Vector2> split{points.front()};
    std::vector<float> splitAlong{0};
    // next carries on across corners, so tiles run around bends unbroken. With a tile length of 2,
    // a first segment of length 5 is split at 2 and 4. The small margin avoids a second point
    // where a tile ends on an existing one.
    float next = tileLength;
    for (size_t i = 1; i < points.size(); ++i) {
      for (; next < along[i] - 1e-6f; next += tileLength) {
        float f = (next - along[i - 1]) / (along[i] - along[i - 1]);
        split.push_back(Vector2::Lerp(points[i - 1], points[i], f));
        splitAlong.push_back(next);
      }
      split.push_back(points[i]);
      splitAlong.push_back(along[i]);
    }
    points = std::move(split);
    along = std::move(splitAlong);
  } else {
    tile = false;
  }
  Color tint = m ? m->color : Color{};
  BlendMode blend = m ? m->blend : BlendMode::Alpha;
  // The repeated first point counts here, so a triangle has four points.
  bool closed = loop && points.size() > 3 && points.front() == points.back();

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  vertices.reserve(points.size() * 2 + 2 * (numCapVertices + 2));
  size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    // At the seam of a closed line, points n - 1 and 0 coincide, so the neighbour before point 0
    // is n - 2. Both copies then get the same directions and the strip's ends meet.
    Vector2 in = i > 0 ? (points[i] - points[i - 1]).Normalized()
                       : (closed ? (points[0] - points[n - 2]).Normalized() : Vector2{});
    Vector2 out = i + 1 < n ? (points[i + 1] - points[i]).Normalized()
                            : (closed ? (points[1] - points[0]).Normalized() : Vector2{});
    Vector2 tangent = (in + out).Normalized();
    // The directions cancel where the line folds straight back; one segment's own direction then
    // stands in.
    if (tangent.SqrMagnitude() == 0) tangent = out.SqrMagnitude() > 0 ? out : in;
    Vector2 normal = Perpendicular(tangent);
    // Miter: keep the strip's width across sharp bends, within reason.
    Vector2 segmentNormal = Perpendicular(out.SqrMagnitude() > 0 ? out : in);
    // The dot product is the cosine of half the bend: a right angle gives 0.707 and widens the
    // pair by 1.41. The floor of 0.5 limits the widening to twice the width.
    float miter = 1.0f / std::max(0.5f, Vector2::Dot(normal, segmentNormal));
    float f = along[i] / total;
    float half = WidthAt(f) * 0.5f * miter;
    Color color = Tint(Color::Lerp(startColor, endColor, f), tint);
    if (!tile) {
      vertices.push_back({points[i] + normal * half, color, {f, 0}});
      vertices.push_back({points[i] - normal * half, color, {f, 1}});
      if (i > 0) {
        // Untiled, point i owns vertices 2i and 2i + 1, so the segment to point 1 uses triangles
        // 0, 1, 3 and 0, 3, 2.
        uint32_t a = static_cast<uint32_t>(2 * (i - 1));
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
      }
      continue;
    }
    // Ends of the segments before and after this point, each in its own tile.
    float u = along[i] / tileLength - std::floor(along[i] / tileLength);
    if (u > 1 - 1e-4f) u = 0;  // a tile's end, short by rounding
    if (i > 0) {
      // A point on a tile's end is 1 for the segment before it and 0 for the one after. With a
      // tile length of 2, distance 4 gives uEnd = 1 and u = 0, while distance 5 gives 0.5 for
      // both.
      float uEnd = u < 1e-4f ? 1.0f : u;
      // The last two vertices are the pair that the previous point added for its outgoing segment,
      // so the incoming pair must be pushed before the outgoing one.
      uint32_t a = static_cast<uint32_t>(vertices.size() - 2);
      vertices.push_back({points[i] + normal * half, color, {uEnd, 0}});
      vertices.push_back({points[i] - normal * half, color, {uEnd, 1}});
      indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    if (i + 1 < n) {
      vertices.push_back({points[i] + normal * half, color, {u, 0}});
      vertices.push_back({points[i] - normal * half, color, {u, 1}});
    }
  }

  if (numCapVertices > 0 && !closed) {
    // Half discs at both ends: a centre on the strip's middle and a rim at its edge.
    for (int end = 0; end < 2; ++end) {
      size_t i = end == 0 ? 0 : n - 1;
      Vector2 dir = end == 0 ? (points[0] - points[1]).Normalized()
                             : (points[n - 1] - points[n - 2]).Normalized();
      float f = end == 0 ? 0.0f : 1.0f;
      float half = WidthAt(f) * 0.5f;
      Color color = Tint(Color::Lerp(startColor, endColor, f), tint);
      float u = tile ? std::clamp(along[i] / tileLength - std::floor(along[i] / tileLength) -
                                      (end == 1 ? 1e-4f : 0.0f),
                                  0.0f, 1.0f)
                     : f;
      uint32_t center = static_cast<uint32_t>(vertices.size());
      // The centre takes v = 0.5, the middle of the texture, and the rim v = 0, its edge, so a cap
      // fades outwards as the strip's sides do.
      vertices.push_back({points[i], color, {u, 0.5f}});
      int rim = numCapVertices + 2;
      Vector2 normal = Perpendicular(dir);
      // The rim sweeps half a turn from one side of the strip through the outward direction to the
      // other. One cap vertex gives three rim points at 0, 90 and 180 degrees, and so two
      // triangles.
      for (int k = 0; k < rim; ++k) {
        float angle = kPi * static_cast<float>(k) / static_cast<float>(rim - 1);
        Vector2 offset = normal * std::cos(angle) + dir * std::sin(angle);
        vertices.push_back({points[i] + offset * half, color, {u, 0}});
        if (k > 0) indices.insert(indices.end(), {center, center + k, center + k + 1});
      }
    }
  }
  // Strip and caps go in together, so they share one batch; the list maps the world points to
  // pixels.
  list.AddTriangles(texture, vertices, indices, blend);
}

}  // namespace engine
