#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or plain colour) filling its rectangle. Named "Image" in templates.
// Sliced images keep sliceBorder sprite pixels of each edge unstretched, one
// pixel to one unit of the canvas, shrunk when the rectangle is too small.
class UiImage : public Graphic {
 public:
  enum class Type { Simple, Sliced };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  float sliceBorder = 0;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

  const Texture* BuildMesh(const engine::Rect& rect, UiMesh& mesh) override;
  void Draw(const engine::Rect& rect, const Affine2& toScreen, Color multiply, UiMesh& scratch,
            const EmitMesh& emit) override;

  static void Describe(FieldList<UiImage>& f);

 private:
  float screenScale_ = 0;  // screen pixels per canvas unit while drawn
};

template <>
struct EnumNames<UiImage::Type> {
  static constexpr std::array<std::pair<std::string_view, UiImage::Type>, 2> values{
      {{"Simple", UiImage::Type::Simple}, {"Sliced", UiImage::Type::Sliced}}};
};

}  // namespace engine
