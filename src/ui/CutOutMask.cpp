/*
 * Inverts an image's stencil test, so it draws where the stencil value differs from the reference.
 */
#include "ui/CutOutMask.h"

namespace {
engine::ComponentRegistration<CutOutMask> registration("CutOutMask");
}  // namespace

void CutOutMask::Describe(engine::FieldList<CutOutMask>& f) {
  engine::DescribeGraphic<CutOutMask>(f);
  // These members are inherited, so their addresses have a base-class pointer type; the casts turn
  // them into members of CutOutMask.
  f.Field("sprite", static_cast<std::shared_ptr<engine::Sprite> CutOutMask::*>(&CutOutMask::sprite))
      .Field("type", static_cast<Type CutOutMask::*>(&CutOutMask::type))
      .Field("preserveAspect", static_cast<bool CutOutMask::*>(&CutOutMask::preserveAspect))
      .Field("sliceBorder", static_cast<float CutOutMask::*>(&CutOutMask::sliceBorder));
}

std::shared_ptr<engine::UiMaterial> CutOutMask::MaterialForRendering() const {
  // Copied before the change, so the base image's material keeps its own test.
  auto material = std::make_shared<engine::UiMaterial>(*UiImage::MaterialForRendering());
  material->SetInt(engine::UiMaterial::kStencilComp,
                   static_cast<int>(engine::CompareFunction::NotEqual));
  return material;
}
