#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Texture;

// Gathers a canvas's meshes in drawing order and hands them to a draw list
// regrouped by texture wherever that changes no pixel: a mesh joins the batch
// of an earlier mesh with its texture when nothing drawn between them overlaps
// it. A list of cells (a picture, a frame, a label each) then costs a draw
// call per texture rather than per cell.
class UiBatcher {
 public:
  void Clear();
  // A mesh in screen pixels.
  void Add(const Texture* texture, const UiMesh& mesh);
  // The same, with its bounds known already (the caller tested them against a mask).
  void Add(const Texture* texture, const UiMesh& mesh, const MeshBounds& bounds);
  void Flush(DrawList& list);

 private:
  struct Piece {
    const Texture* texture;
    Vector2 min, max;  // bounds in screen pixels
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    int depth;   // batches that must come before it
    int family;  // its texture's first appearance
  };
  static constexpr int kGrid = 16;
  void AssignDepths();

  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Piece> pieces_;
  std::vector<const Texture*> textures_;
  std::vector<size_t> order_;
  std::array<std::vector<uint32_t>, kGrid * kGrid> grid_;
  std::vector<uint32_t> seen_;
};

}  // namespace engine
