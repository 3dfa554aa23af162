/*
 * Rebuilds the canvas mesh from the skeleton's current drawables, scaled to canvas units, copying
 * the untextured shapes in draw order.
 */
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine {

static ComponentRegistration<SkeletonGraphic> registration("SkeletonGraphic");

const Texture* SkeletonGraphic::BuildMesh(const engine::Rect&, UiMesh& mesh) {
  drawables_.Clear();
  float unit = pixelsPerUnit;
  AppendDrawables(GetSkeleton(), AffineFromTRS({}, 0, {unit, unit}), drawables_);
  for (const SkeletonDrawable& drawable : drawables_.drawables) {
    if (!drawable.sprite.empty()) continue;
    auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (uint32_t i = 0; i < drawable.vertexCount; ++i)
      mesh.vertices.push_back({drawables_.positions[drawable.firstVertex + i], drawable.color, {}});
    // Shifts each index from the shared list to this mesh: with firstVertex 10 and first 4, index
    // 12 becomes 6.
    for (uint32_t i = 0; i < drawable.indexCount; ++i)
      mesh.indices.push_back(first + drawables_.indices[drawable.firstIndex + i] -
                             drawable.firstVertex);
  }
  return nullptr;
}

}  // namespace engine
