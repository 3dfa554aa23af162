/*
 * Moves the object on each update to the world point under the mouse, at depth 10 from the main
 * camera; without a camera it stays put.
 */
#include "ui/followCamera.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {
engine::ComponentRegistration<followCamera> registration("followCamera");
}  // namespace

void followCamera::OnUpdate() {
  engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!camera) return;
  engine::Vector3 pointer = GetEngine().Service<engine::Input>().MousePosition();
  GetTransform().SetPosition(camera->ScreenToWorldPoint({pointer.x, pointer.y, 10}));
}
