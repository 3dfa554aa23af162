/*
 * Sizes four box colliders from the main camera's view on the first frame, and again whenever
 * LoadScreenCollider is called. The offsets take no account of the camera's position, so the walls
 * line up with the view only if their objects are placed to match it.
 */
#include "level_objects/ScreenCollider.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

engine::Ref<ScreenCollider> ScreenCollider::instance;

namespace {
engine::ComponentRegistration<ScreenCollider> registration("ScreenCollider");

void Fit(engine::BoxCollider2D* wall, engine::Vector2 size, engine::Vector2 offset) {
  if (!wall) return;
  wall->SetSize(size);
  wall->SetOffset(offset);
}
}  // namespace

void ScreenCollider::Describe(engine::FieldList<ScreenCollider>& f) {
  f.Field("topCollider", &ScreenCollider::topCollider)
      .Field("bottomCollider", &ScreenCollider::bottomCollider)
      .Field("leftCollider", &ScreenCollider::leftCollider)
      .Field("rightCollider", &ScreenCollider::rightCollider);
}

void ScreenCollider::OnCreate() {
  instance = this;
}

void ScreenCollider::OnFirstFrame() {
  LoadScreenCollider();
}

void ScreenCollider::LoadScreenCollider() {
  engine::Engine& engine = GetEngine();
  const engine::Camera* camera = engine::Camera::Main(engine);
  // A height of 0 would make the width below a division by zero.
  if (!camera || engine.ScreenHeight() <= 0) {
    engine::LogWarning("ScreenCollider: no main camera to fit the walls to");
    return;
  }
  // The orthographic size is half the view height: size 5 on a 1920 by 1080 screen gives h 10 and
  // w about 17.8, so the top wall sits at 5 and the right one at about 8.9.
  float h = 2 * camera->OrthographicSize();
  float w =
      h * static_cast<float>(engine.ScreenWidth()) / static_cast<float>(engine.ScreenHeight());
  Fit(topCollider.get(), {w, kThickness}, {0, h * 0.5f});
  Fit(bottomCollider.get(), {w, kThickness}, {0, -h * 0.5f});
  Fit(leftCollider.get(), {kThickness, h}, {-w * 0.5f, 0});
  Fit(rightCollider.get(), {kThickness, h}, {w * 0.5f, 0});
}
