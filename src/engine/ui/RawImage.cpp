/*
 * Draws a texture as one quad filling the rectangle, tinted by color, and can size the rectangle
 * to the texture.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Describe(FieldList<RawImage>& f) {
  DescribeGraphic<RawImage>(f);
  f.Field("texture", &RawImage::texture);
}

void RawImage::SetNativeSize() {
  // Without a texture the current size stays.
  if (texture)
    Rect().SetSizeDelta(
        {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
}

const Texture* RawImage::BuildMesh(const engine::Rect& rect, UiMesh& mesh) {
  Vector2 lo = rect.Min(), hi = rect.Max();
  // An empty or inverted rectangle adds no triangles, so Draw emits nothing.
  if (hi.x <= lo.x || hi.y <= lo.y) return nullptr;
  const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  // Texture rows run top down: v 1 is the picture's bottom edge.
  mesh.AddQuad(corners, color, {0, 1}, {1, 0});
  return texture.get();
}

}  // namespace engine
