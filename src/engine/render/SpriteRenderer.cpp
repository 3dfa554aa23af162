/*
 * Turns a sprite into one textured quad for the draw list: the pivot places the rectangle, the
 * transform moves its corners, and the size on screen tells the sprite how sharp its texture must
 * be.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

static ComponentRegistration<SpriteRenderer> registration("SpriteRenderer");

void SpriteRenderer::Describe(FieldList<SpriteRenderer>& f) {
  f.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("size", &SpriteRenderer::size);
  DescribeSorting<SpriteRenderer>(f);
}

void SpriteRenderer::Submit(DrawList& list) {
  if (!sprite || color.a <= 0) return;
  // Both sides must be above 0 to count: a size of (2, 0) falls back to the sprite's own.
  Vector2 drawn = size.x > 0 && size.y > 0 ? size : sprite->Size();
  Vector2 pivot = sprite->Pivot();
  float left = -pivot.x * drawn.x, bottom = -pivot.y * drawn.y;
  const Transform& t = GetTransform();
  const Vector2 corners[4] = {t.TransformPoint({left, bottom}).XY(),
                              t.TransformPoint({left + drawn.x, bottom}).XY(),
                              t.TransformPoint({left + drawn.x, bottom + drawn.y}).XY(),
                              t.TransformPoint({left, bottom + drawn.y}).XY()};
  // A flip swaps the texture's ends and leaves the corners alone, so the picture mirrors inside
  // its rectangle, not around the pivot. The more stretched axis then decides the sharpness asked
  // for.
  Vector2 uv0{flipX ? 1.0f : 0.0f, flipY ? 0.0f : 1.0f};
  Vector2 uv1{flipX ? 0.0f : 1.0f, flipY ? 1.0f : 0.0f};
  // Screen pixels per picture pixel, so the sprite is made sharp enough for it.
  float pixels = list.Transform().Scale() * std::max(Vector2::Distance(corners[0], corners[1]) /
                                                         static_cast<float>(sprite->PixelWidth()),
                                                     Vector2::Distance(corners[0], corners[3]) /
                                                         static_cast<float>(sprite->PixelHeight()));
  list.AddQuad(sprite->GetTexture(pixels).get(), corners, color, uv0, uv1);
}

}  // namespace engine
