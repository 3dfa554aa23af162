/*
 * Reorders UI meshes so that those sharing a texture are drawn together without changing what
 * covers what. Add collects the meshes in drawing order, back to front. Flush gives each a depth
 * from the earlier meshes it overlaps, sorts by depth and texture, passes the triangles on and
 * empties the batcher for the next round.
 */
#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <numeric>

namespace engine {

void UiBatcher::Clear() {
  vertices_.clear();
  indices_.clear();
  pieces_.clear();
  textures_.clear();
}

void UiBatcher::Add(const Texture* texture, const UiMesh& mesh) {
  if (!mesh.vertices.empty()) Add(texture, mesh, BoundsOf(mesh));
}

// The bounds must enclose the mesh, because overlap is judged by them alone. Indices are stored as
// they came, counted from the mesh's own first vertex, and Flush hands them over with that same
// vertex range.
void UiBatcher::Add(const Texture* texture, const UiMesh& mesh, const MeshBounds& bounds) {
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return;
  Piece piece{texture,
              bounds.low,
              bounds.high,
              static_cast<uint32_t>(vertices_.size()),
              static_cast<uint32_t>(mesh.vertices.size()),
              static_cast<uint32_t>(indices_.size()),
              static_cast<uint32_t>(mesh.indices.size()),
              0,
              0};
  auto known = std::find(textures_.begin(), textures_.end(), texture);
  // For a new texture the search ends at end(), so this is already the index that the push_back
  // below gives it. Numbering by first use keeps the sort independent of pointer values.
  piece.family = static_cast<int>(known - textures_.begin());
  if (known == textures_.end()) textures_.push_back(texture);
  vertices_.insert(vertices_.end(), mesh.vertices.begin(), mesh.vertices.end());
  indices_.insert(indices_.end(), mesh.indices.begin(), mesh.indices.end());
  pieces_.push_back(piece);
}

void UiBatcher::AssignDepths() {
  if (pieces_.empty()) return;
  Vector2 low = pieces_[0].min, high = pieces_[0].max;
  for (const Piece& p : pieces_) {
    low = {std::min(low.x, p.min.x), std::min(low.y, p.min.y)};
    high = {std::max(high.x, p.max.x), std::max(high.y, p.max.y)};
  }
  // Each mesh is checked against the earlier ones in the grid squares it covers only.
  Vector2 square{std::max((high.x - low.x) / kGrid, 1e-3f),
                 std::max((high.y - low.y) / kGrid, 1e-3f)};
  auto column = [&](float x) {
    // A mesh on the far edge computes to kGrid, one past the last square, and is pulled back into
    // it.
    return std::clamp(static_cast<int>((x - low.x) / square.x), 0, kGrid - 1);
  };
  auto row = [&](float y) {
    return std::clamp(static_cast<int>((y - low.y) / square.y), 0, kGrid - 1);
  };
  for (auto& cell : grid_) cell.clear();
  // seen_[j] holds the last mesh compared with j, so a pair that shares several squares is tested
  // once. UINT32_MAX stands for none yet.
  seen_.assign(pieces_.size(), UINT32_MAX);
  for (uint32_t i = 0; i < pieces_.size(); ++i) {
    Piece& piece = pieces_[i];
    int x0 = column(piece.min.x), x1 = column(piece.max.x);
    int y0 = row(piece.min.y), y1 = row(piece.max.y);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        auto& cell = grid_[static_cast<size_t>(y * kGrid + x)];
        for (uint32_t j : cell) {
          if (seen_[j] == i) continue;
          seen_[j] = i;
          // Overlapping an earlier mesh puts it after that mesh's batch, or into it
          // when they share the texture; edges that only touch blend no pixel twice.
          const Piece& before = pieces_[j];
          bool overlaps = piece.min.x < before.max.x && before.min.x < piece.max.x &&
                          piece.min.y < before.max.y && before.min.y < piece.max.y;
          if (overlaps)
            piece.depth = std::max(piece.depth, before.depth + (before.texture != piece.texture));
        }
        // Added after the comparison, so a mesh is not tested against itself.
        cell.push_back(i);
      }
  }
}

void UiBatcher::Flush(DrawList& list) {
  AssignDepths();
  // Meshes of one depth but different textures never overlap, so they may go
  // in any order; those of one texture keep theirs.
  order_.resize(pieces_.size());
  std::iota(order_.begin(), order_.end(), size_t{0});
  // The sort must be stable: overlapping meshes of one texture can share a depth, and then only
  // the order of adding says which lies on top.
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    const Piece &pa = pieces_[a], &pb = pieces_[b];
    return pa.depth != pb.depth ? pa.depth < pb.depth : pa.family < pb.family;
  });
  for (size_t i : order_) {
    const Piece& piece = pieces_[i];
    list.AddTriangles(
        piece.texture,
        std::span<const Vertex>(vertices_.data() + piece.firstVertex, piece.vertexCount),
        std::span<const uint32_t>(indices_.data() + piece.firstIndex, piece.indexCount));
  }
  Clear();
}

}  // namespace engine
