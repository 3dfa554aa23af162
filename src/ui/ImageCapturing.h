#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// Makes the screenshot of a won level for sharing.
class ImageCapturing : public engine::Component {
 public:
  struct Rect {
    float x, y, width, height;
  };
  void TakeLevelScreenshot(Rect rect);
};
