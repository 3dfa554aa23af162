#pragma once

#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

// An animated skeleton on a UI canvas, drawn in canvas units.
class SkeletonGraphic : public SkeletonComponent {
 public:
  // Editor-set: canvas units per skeleton unit.
  float pixelsPerUnit = 100;

  static void Describe(FieldList<SkeletonGraphic>& f) {
    DescribeShared(f);
    f.Field("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit);
  }

 protected:
  float UnitScale() const override { return pixelsPerUnit; }
};

}  // namespace engine
