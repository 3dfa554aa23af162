#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/ComponentRegistry.h"

// Makes the screenshot of a won level for sharing: the capture camera draws
// into a render target, which is written as a PNG into the cache folder.
class ImageCapturing : public engine::Component {
 public:
  struct Rect {
    float x, y, width, height;
  };
  static constexpr const char* kFileName = "shared img.png";

  std::shared_ptr<engine::RenderTexture> renderTexture;
  engine::Ref<engine::Camera> captureCamera;

  void TakeLevelScreenshot(Rect rect);

  static void Describe(engine::FieldList<ImageCapturing>& f);

 protected:
  // Made once at the screen size of the moment; later size changes are not followed.
  void OnCreate() override;

 private:
  engine::Routine Capture(Rect rect);
};
