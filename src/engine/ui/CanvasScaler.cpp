/*
 * Works out a canvas's scale from the screen size, returning 1 when any dimension is zero or
 * negative, where the logarithms would fail.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(Vector2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  float match = Clamp01(matchWidthOrHeight);
  float byWidth = std::log2(screen.x / referenceResolution.x);
  float byHeight = std::log2(screen.y / referenceResolution.y);
  // A 2160 by 1920 screen against 1080 by 1920 gives logs 1 and 0; match 0.5 mixes them to 0.5, a
  // scale of about 1.41.
  return std::exp2(Lerp(byWidth, byHeight, match));
}

}  // namespace engine
