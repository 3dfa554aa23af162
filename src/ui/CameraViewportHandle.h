#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"

// The camera rig: widens the view on screens narrower than 1 : 2, snaps onto a
// level when it starts and zooms onto a point when a popup opens.
class CameraViewportHandle : public engine::Component {
 public:
  static engine::Ref<CameraViewportHandle> instance;

  engine::Ref<engine::Camera> mainCamera;

  void ZoomAndMove(engine::Vector3 target);
  void ResetToOriginal(engine::Vector3 target);

  static void Describe(engine::FieldList<CameraViewportHandle>& f);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  float scaleheight = 1;
  float originalOrthor = 0;
};
