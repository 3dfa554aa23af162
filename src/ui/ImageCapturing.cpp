#include "ui/ImageCapturing.h"

namespace {
engine::ComponentRegistration<ImageCapturing> registration("ImageCapturing");
}  // namespace

// Capturing joins with the renderer's render targets.
void ImageCapturing::TakeLevelScreenshot(Rect) {}
