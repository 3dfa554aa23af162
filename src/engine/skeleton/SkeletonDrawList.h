#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Skeleton;

// One visible attachment: a run of triangles in the list's shared buffers.
struct SkeletonDrawable {
  std::string_view sprite;  // empty for a flat vector shape; owned by the skeleton data
  Color color;              // skeleton colour x slot colour x attachment colour
  uint32_t firstVertex = 0, vertexCount = 0;
  uint32_t firstIndex = 0, indexCount = 0;
  int slot = 0;
};

// Drawables in draw order, back to front. Reused from frame to frame so that
// collecting them allocates nothing once the buffers have grown.
struct SkeletonDrawList {
  std::vector<Vector2> positions;
  std::vector<Vector2> uvs;       // parallel to positions; zero for shapes
  std::vector<uint32_t> indices;  // triangles, into positions
  std::vector<SkeletonDrawable> drawables;

  void Clear() {
    positions.clear();
    uvs.clear();
    indices.clear();
    drawables.clear();
  }
};

// Maps skeleton space to the space drawables are wanted in (world or canvas).
struct SkeletonAffine {
  float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;

  static SkeletonAffine FromTRS(Vector2 position, float degrees, Vector2 scale);
  Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
};

// Appends the skeleton's visible attachments (fully transparent ones are skipped).
void AppendDrawables(const Skeleton& skeleton, const SkeletonAffine& toTarget, SkeletonDrawList& out);

}  // namespace engine
