/*
 * Submits a posed skeleton as one batch of triangles per drawable. The pose is collected into
 * buffers kept between calls to reuse their memory, and textures come from a cache by sprite name.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace engine {

static ComponentRegistration<SkeletonAnimation> registration("SkeletonAnimation");

const Texture* SkeletonAnimation::TextureOf(std::string_view sprite) {
  auto it = sprites_.find(sprite);
  if (it == sprites_.end())
    it = sprites_.emplace(std::string(sprite), GetEngine().GetResources().Load<Sprite>(sprite))
             .first;
  return it->second ? it->second->GetTexture().get() : nullptr;
}

void SkeletonAnimation::Submit(DrawList& list) {
  drawables_.Clear();
  CollectDrawables(drawables_);
  for (const SkeletonDrawable& drawable : drawables_.drawables) {
    const Texture* texture = nullptr;
    // Shapes have no sprite and go out with a null texture; a sprite without a texture is skipped.
    if (!drawable.sprite.empty() && !(texture = TextureOf(drawable.sprite))) continue;
    vertices_.clear();
    indices_.clear();
    for (uint32_t i = 0; i < drawable.vertexCount; ++i) {
      uint32_t at = drawable.firstVertex + i;
      vertices_.push_back({drawables_.positions[at], drawable.color, drawables_.uvs[at]});
    }
    // Collected indices count from the start of the shared arrays, so with firstVertex 8 index 9
    // becomes 1.
    for (uint32_t i = 0; i < drawable.indexCount; ++i)
      indices_.push_back(drawables_.indices[drawable.firstIndex + i] - drawable.firstVertex);
    list.AddTriangles(texture, vertices_, indices_);
  }
}

}  // namespace engine
