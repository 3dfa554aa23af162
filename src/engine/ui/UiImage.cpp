/*
 * Turns a rectangle into one quad, or up to nine for a sliced sprite, and picks the texture that
 * goes on it. Draw keeps the screen scale in screenScale_ while Graphic::Draw runs and zeroes it
 * afterwards, because BuildMesh takes no scale argument yet needs one to ask the sprite for its
 * texture.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

namespace {

void AddRect(UiMesh& mesh, Vector2 lo, Vector2 hi, Color color, Vector2 uv0, Vector2 uv1) {
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  mesh.AddQuad(corners, color, uv0, uv1);
}
}  // namespace

void UiImage::Describe(FieldList<UiImage>& f) {
  DescribeGraphic<UiImage>(f);
  f.Field("sprite", &UiImage::sprite)
      .Field("imageType", &UiImage::type)  // "type" names the component itself
      .Field("preserveAspect", &UiImage::preserveAspect)
      .Field("sliceBorder", &UiImage::sliceBorder);
}

void UiImage::Draw(const engine::Rect& rect, const Affine2& toScreen, Color multiply,
                   UiMesh& scratch, const EmitMesh& emit) {
  screenScale_ = toScreen.Scale();
  Graphic::Draw(rect, toScreen, multiply, scratch, emit);
  screenScale_ = 0;
}

const Texture* UiImage::BuildMesh(const engine::Rect& rect, UiMesh& mesh) {
  // Texture rows run top down: v 1 is the picture's bottom edge.
  const Vector2 uv0{0, 1}, uv1{1, 0};
  Vector2 lo = rect.Min(), hi = rect.Max();
  if (!sprite) {
    AddRect(mesh, lo, hi, color, uv0, uv1);
    return nullptr;
  }
  float w = static_cast<float>(sprite->PixelWidth()), h = static_cast<float>(sprite->PixelHeight());
  if (type == Type::Sliced && sliceBorder > 0 && w > 0 && h > 0) {
    // In a rectangle 40 by 100, a sliceBorder of 30 becomes 20, so the middle column has no width
    // and AddRect drops it. The texture fractions below still use 30, so corners shrink whole
    // instead of being cropped.
    float border = std::min({sliceBorder, rect.width / 2, rect.height / 2});
    float bu = sliceBorder / w, bv = sliceBorder / h;
    const float xs[4] = {lo.x, lo.x + border, hi.x - border, hi.x};
    const float ys[4] = {lo.y, lo.y + border, hi.y - border, hi.y};
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {1, 1 - bv, bv, 0};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        AddRect(mesh, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, {us[i], vs[j]},
                {us[i + 1], vs[j + 1]});
  } else {
    if (preserveAspect && w > 0 && h > 0 && rect.width > 0 && rect.height > 0) {
      // The tighter axis decides: a 200 by 100 picture in a 100 by 100 rectangle gets 0.5 and
      // covers 100 by 50.
      float fit = std::min(rect.width / w, rect.height / h);
      Vector2 size{w * fit, h * fit};
      Vector2 center = rect.Center();
      lo = center - size / 2;
      hi = center + size / 2;
    }
    AddRect(mesh, lo, hi, color, uv0, uv1);
  }
  // Sliced edges show one picture pixel to a canvas unit; the rest as stretched.
  float stretch = type == Type::Sliced || w <= 0 || h <= 0
                      ? 1.0f
                      : std::max((hi.x - lo.x) / w, (hi.y - lo.y) / h);
  // A picture 100 pixels wide and stretched over 300 units, at screen scale 2, asks for scale 6.
  return sprite->GetTexture(screenScale_ * std::max(stretch, 0.0f)).get();
}

}  // namespace engine
