/*
 * Fits the orthographic camera to the screen shape, then moves and zooms the rig on request.
 * OnCreate widens the view, OnFirstFrame records the result as the base size, and both camera
 * moves work from that base.
 */
#include "ui/CameraViewportHandle.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"

engine::Ref<CameraViewportHandle> CameraViewportHandle::instance;

namespace {
engine::ComponentRegistration<CameraViewportHandle> registration("CameraViewportHandle");

constexpr float kRigZ = -10;
}  // namespace

void CameraViewportHandle::Describe(engine::FieldList<CameraViewportHandle>& f) {
  f.Field("mainCamera", &CameraViewportHandle::mainCamera);
}

void CameraViewportHandle::OnCreate() {
  instance = this;
  const engine::Engine& engine = GetEngine();
  // Width over height, relative to 1 : 2. A 1080 x 2400 screen gives 0.9, so a size of 4.5 becomes
  // 5; 1080 x 1920 gives 1.125 and changes nothing.
  scaleheight =
      static_cast<float>(engine.ScreenWidth()) / static_cast<float>(engine.ScreenHeight()) * 2;
  // Narrower screens see as much width as a 1 : 2 screen; wider ones keep the scene's size.
  if (scaleheight < 1 && mainCamera)
    mainCamera->SetOrthographicSize(mainCamera->OrthographicSize() / scaleheight);
}

void CameraViewportHandle::OnFirstFrame() {
  if (mainCamera) originalOrthor = mainCamera->OrthographicSize();
}

// The target's own z is ignored. The zoom aims at the base size over 1.25 (5 becomes 4), not at
// the current size, so repeated calls do not add up.
void CameraViewportHandle::ZoomAndMove(engine::Vector3 target) {
  engine::tween::Move(GetTransform(), {target.x, target.y, kRigZ}, 1);
  if (!mainCamera) return;
  engine::Ref<engine::Camera> camera = mainCamera;
  engine::tween::To([camera] { return camera ? camera->OrthographicSize() : 0.0f; },
                    [camera](float size) {
                      if (camera) camera->SetOrthographicSize(size);
                    },
                    originalOrthor / 1.25f, 0.5f)
      .SetTarget(*mainCamera);
}

void CameraViewportHandle::ResetToOriginal(engine::Vector3 target) {
  engine::tween::Move(GetTransform(), {target.x, target.y, kRigZ}, 0);
  if (mainCamera) mainCamera->SetOrthographicSize(originalOrthor);
}
