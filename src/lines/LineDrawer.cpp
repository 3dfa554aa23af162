/*
 * Shows a straight two-point preview while a stroke is under way. The calls run MouseDown, then
 * MouseEnter for each pointer update, then MouseUp; isDrawing gates them, so a drag or release
 * without a press does nothing. Both renderers share the same points, but the colour setters touch
 * lineRenderer alone. CheckLayerCollision2D stands apart from the stroke state and works on the
 * points it is given.
 */
#include "lines/LineDrawer.h"

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace {
engine::ComponentRegistration<LineDrawer> registration("LineDrawer");

void SetShown(const engine::Ref<engine::LineRenderer>& renderer, bool shown) {
  if (renderer) renderer->SetEnabled(shown);
}
}  // namespace

void LineDrawer::Describe(engine::FieldList<LineDrawer>& f) {
  f.Field("defaultColor", &LineDrawer::defaultColor)
      .Field("invalidColor", &LineDrawer::invalidColor)
      .Field("lineRenderer", &LineDrawer::lineRenderer)
      .Field("lineBouder", &LineDrawer::lineBouder);
}

void LineDrawer::OnFirstFrame() {
  for (const auto& renderer : {lineRenderer, lineBouder}) {
    if (!renderer) continue;
    // Both renderers start hidden and stay so until DrawLine enables them.
    renderer->SetPositionCount(2);
    renderer->SetEnabled(false);
  }
  SetDefaultColor();
}

void LineDrawer::MouseDown() {
  // A second press during a stroke keeps the first start point.
  if (isDrawing) return;
  startPoint = GetMousePosition();
  isDrawing = true;
}

void LineDrawer::MouseEnter() {
  if (!isDrawing) return;
  engine::Vector3 p = GetMousePosition();
  DrawLine(startPoint, p);
  // The limit is on the squared distance, so it means 1e-5 units. A pointer held still is redrawn
  // but asks for no new draw sound.
  if ((p - oldPoint).SqrMagnitude() < 1e-10f) return;
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayDraw();
  oldPoint = p;
}

void LineDrawer::MouseUp() {
  if (!isDrawing) return;
  isDrawing = false;
  // Hiding leaves the old points in the renderers; the next DrawLine overwrites them.
  SetShown(lineRenderer, false);
  SetShown(lineBouder, false);
}

void LineDrawer::SetDefaultColor() {
  if (!lineRenderer) return;
  lineRenderer->startColor = lineRenderer->endColor = defaultColor;
}

void LineDrawer::SetInvalidColor() {
  if (!lineRenderer) return;
  lineRenderer->startColor = lineRenderer->endColor = invalidColor;
}

void LineDrawer::DrawLine(engine::Vector3 start, engine::Vector3 end) {
  for (const auto& renderer : {lineRenderer, lineBouder}) {
    if (!renderer) continue;
    // Enabled here and not in MouseDown, so a press alone shows nothing until the first
    // MouseEnter.
    renderer->SetEnabled(true);
    renderer->SetPositionCount(2);
    renderer->SetPosition(0, start);
    renderer->SetPosition(1, end);
  }
}

engine::Vector3 LineDrawer::GetMousePosition() const {
  engine::Vector3 screen = GetEngine().Service<engine::Input>().MousePosition();
  // Depth in front of the camera for the conversion below. Without a main camera the screen point
  // itself is returned, with this z.
  screen.z = 10;
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

bool LineDrawer::CheckLayerCollision2D(engine::Vector2 start, engine::Vector2 end,
                                       engine::LayerMask layerMask) {
  // The ray is as long as the segment, so colliders beyond the end do not count: (1, 1) to (4, 5)
  // casts along (3, 4) for 5 units.
  engine::Vector2 direction = end - start;
  return static_cast<bool>(GetEngine().Service<engine::Physics>().Raycast(
      start, direction, direction.Magnitude(), layerMask));
}
