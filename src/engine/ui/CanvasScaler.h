#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Scales a UI canvas designed for a reference resolution to the screen:
// matchWidthOrHeight 0 follows the screen's width, 1 its height. Between the
// two the scale is interpolated in log space (a geometric mean at 0.5), so a
// screen twice as wide and half as tall as the reference keeps scale 1 there.
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;

  float ScaleFactor(Vector2 screen) const;

  static void Describe(FieldList<CanvasScaler>& f) {
    f.Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  }
};

}  // namespace engine
