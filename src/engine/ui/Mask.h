#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Clips the graphics below it to its rectangle (any rotation), inside the masks
// above it. Raycasts follow the clipping: a child scrolled out of a mask is not
// hit. The object's own graphic is drawn when showMaskGraphic is on.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;

  static void Describe(FieldList<Mask>& f) { f.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace engine
