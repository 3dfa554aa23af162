/*
 * Registers SetSkeletonAlpha and, on each show, overwrites only the alpha of the skeleton's
 * colour, so its red, green and blue stay as they were.
 */
#include "character/SetSkeletonAlpha.h"

#include "engine/skeleton/SkeletonComponent.h"
namespace {
engine::ComponentRegistration<SetSkeletonAlpha> registration("SetSkeletonAlpha");
}

void SetSkeletonAlpha::Describe(engine::FieldList<SetSkeletonAlpha>& f) {
  f.Field("skeleton", &SetSkeletonAlpha::skeleton);
}

void SetSkeletonAlpha::OnShow() {
  if (!skeleton) return;
  engine::Color color = skeleton->GetSkeleton().GetColor();
  color.a = 0.392f;
  skeleton->GetSkeleton().SetColor(color);
}
