/*
 * Collects triangles for one target in a vertex array, an index array and a list of batches.
 * AddQuad hands its four corners to AddTriangles, which opens or continues a batch, appends the
 * vertices mapped through the current transform and shifts the indices by the vertices already
 * stored. The transform is applied as vertices are added, so it must be set before the geometry it
 * is meant for.
 */
#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

float Affine2::Scale() const {
  // The root of the determinant's size is the geometric mean of the two axis scales: a = 2 and d =
  // -8 give 4. Without fabs a transform that flips y would yield NaN.
  return std::sqrt(std::fabs(a * d - b * c));
}

static uint8_t ColorByte(float v) {
  return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void DrawList::BeginBatch(const Texture* texture, BlendMode blend) {
  if (!batches_.empty() && batches_.back().texture == texture && batches_.back().blend == blend)
    return;
  // The batch starts at the current end of indices_, so batches cover consecutive index ranges;
  // AddTriangles raises the count from 0.
  batches_.push_back({texture, blend, static_cast<uint32_t>(indices_.size()), 0});
}

void DrawList::AddTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const uint32_t> indices, BlendMode blend) {
  if (vertices.empty() || indices.size() < 3) return;
  BeginBatch(texture, blend);
  size_t base = vertices_.size();
  // Sized once and written in place: a screen of text runs to thousands of vertices.
  vertices_.resize(base + vertices.size());
  DrawVertex* to = vertices_.data() + base;
  // Runs of vertices share a colour (a glyph, a whole label): each is converted once.
  Color converted = vertices.front().color;
  uint8_t rgba[4] = {ColorByte(converted.r), ColorByte(converted.g), ColorByte(converted.b),
                     ColorByte(converted.a)};
  for (const Vertex& v : vertices) {
    if (!(v.color == converted)) {
      converted = v.color;
      rgba[0] = ColorByte(v.color.r), rgba[1] = ColorByte(v.color.g);
      rgba[2] = ColorByte(v.color.b), rgba[3] = ColorByte(v.color.a);
    }
    Vector2 p = transform_.Apply(v.position);
    *to++ = {p.x, p.y, rgba[0], rgba[1], rgba[2], rgba[3], v.uv.x, v.uv.y};
  }
  // Trailing indices that complete no triangle are dropped: 8 given indices append 6.
  size_t whole = indices.size() - indices.size() % 3;
  size_t first = indices_.size();
  indices_.resize(first + whole);
  for (size_t i = 0; i < whole; ++i)
    indices_[first + i] = static_cast<int>(base) + static_cast<int>(indices[i]);
  batches_.back().indexCount += static_cast<uint32_t>(whole);
}

void DrawList::AddQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector2 uv0,
                       Vector2 uv1, BlendMode blend) {
  const Vertex vertices[4] = {{corners[0], color, {uv0.x, uv0.y}},
                              {corners[1], color, {uv1.x, uv0.y}},
                              {corners[2], color, {uv1.x, uv1.y}},
                              {corners[3], color, {uv0.x, uv1.y}}};
  static constexpr uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(texture, vertices, kIndices, blend);
}

}  // namespace engine
