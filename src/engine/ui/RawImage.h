#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture drawn whole over its rectangle: the picture a camera or a video
// player renders into.
class RawImage : public Graphic {
 public:
  std::shared_ptr<RenderTexture> texture;

  // Sizes the rectangle to the texture's pixels.
  void SetNativeSize();

  const Texture* BuildMesh(const engine::Rect& rect, UiMesh& mesh) override;

  static void Describe(FieldList<RawImage>& f);
};

}  // namespace engine
