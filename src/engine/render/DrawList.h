#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// A vertex as the GPU renderer takes it: position in target pixels (y down),
// colour, texture coordinates.
struct DrawVertex {
  float x = 0, y = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

// Vertex input in the list's current space (world units or screen pixels, y up).
struct Vertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

enum class BlendMode { Alpha, Additive };

// Maps the drawing space to target pixels: x' = a*x + b*y + tx, y' = c*x + d*y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // Length in target pixels of one unit of the drawing space.
  float Scale() const;
};

// Triangles collected for one target in drawing order. Runs that share a
// texture and blend mode join into one batch: one draw call each.
class DrawList {
 public:
  struct Batch {
    const Texture* texture;
    BlendMode blend;
    uint32_t firstIndex;
    uint32_t indexCount;
  };

  void Clear();
  void SetTransform(const Affine2& toPixels) { transform_ = toPixels; }
  const Affine2& Transform() const { return transform_; }

  // Indices refer to the given vertices. A null texture draws plain colour.
  void AddTriangles(const Texture* texture, std::span<const Vertex> vertices,
                    std::span<const uint32_t> indices, BlendMode blend = BlendMode::Alpha);
  // A quad with corners in order bottom-left, bottom-right, top-right, top-left
  // and texture coordinates uv0 (bottom-left) to uv1 (top-right).
  void AddQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector2 uv0 = {0, 1},
               Vector2 uv1 = {1, 0}, BlendMode blend = BlendMode::Alpha);

  const std::vector<DrawVertex>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  const std::vector<Batch>& Batches() const { return batches_; }
  size_t TriangleCount() const { return indices_.size() / 3; }

 private:
  void BeginBatch(const Texture* texture, BlendMode blend);

  Affine2 transform_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
};

}  // namespace engine
