#pragma once

#include "engine/ui/UiImage.h"

// An image drawn everywhere except where the masks above it draw: a cut-out.
class CutOutMask : public engine::UiImage {
 public:
  // A fresh copy of the image's material each time, with the stencil test inverted.
  std::shared_ptr<engine::UiMaterial> MaterialForRendering() const override;

  static void Describe(engine::FieldList<CutOutMask>& f);
};
