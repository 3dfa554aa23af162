/*
 * Converts between world units and target pixels for an orthographic camera and picks the main
 * one. The conversions start from the pixel size, taken from the target texture or else the
 * engine's screen, and from half the view height. Screen points have y up while the drawing matrix
 * has y down, so the two directions differ by a flip.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// A new ClearFlags value needs its name added here and the array size raised.
template <>
struct EnumNames<Camera::ClearFlags> {
  static constexpr std::array<std::pair<std::string_view, Camera::ClearFlags>, 2> values{
      {{"SolidColor", Camera::ClearFlags::SolidColor}, {"Nothing", Camera::ClearFlags::Nothing}}};
};

static ComponentRegistration<Camera> registration("Camera");

void Camera::Describe(FieldList<Camera>& f) {
  f.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("targetTexture", &Camera::targetTexture);
}

// A camera whose owner has no engine falls back to the current one, which may be null too.
static const Engine* EngineOf(const Component& component) {
  const Engine* engine = component.Owner().GetEngine();
  return engine ? engine : Engine::Current();
}

// The fallback of 1 pixel keeps ScreenToWorldPoint from dividing by zero when there is no engine.
int Camera::PixelWidth() const {
  if (targetTexture) return targetTexture->Width();
  const Engine* engine = EngineOf(*this);
  return engine ? engine->ScreenWidth() : 1;
}

int Camera::PixelHeight() const {
  if (targetTexture) return targetTexture->Height();
  const Engine* engine = EngineOf(*this);
  return engine ? engine->ScreenHeight() : 1;
}

float Camera::Aspect() const {
  int height = PixelHeight();
  return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

// Pixels become -1 to 1 across the view, then units from its center. On a 540 by 960 target with
// size 5, half the width is 5 * 0.5625 = 2.8125, so x = 540 lies 2.8125 units right of an
// unrotated camera.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float width = static_cast<float>(PixelWidth()), height = static_cast<float>(PixelHeight());
  float halfHeight = orthographicSize, halfWidth = orthographicSize * Aspect();
  Vector2 local{(screen.x / width * 2 - 1) * halfWidth, (screen.y / height * 2 - 1) * halfHeight};
  const Transform& t = GetTransform();
  Vector3 center = t.Position();
  Vector2 world = t.TransformDirection(local);
  return {center.x + world.x, center.y + world.y, center.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Affine2 toPixels = WorldToPixels();
  Vector2 p = toPixels.Apply(world.XY());
  float height = static_cast<float>(PixelHeight());
  return {p.x, height - p.y, world.z - GetTransform().Position().z};
}

Affine2 Camera::WorldToPixels() const {
  float width = static_cast<float>(PixelWidth()), height = static_cast<float>(PixelHeight());
  // Pixels per world unit: 960 / (2 * 5) = 96. A size of zero or less gives 0, which puts every
  // point at the target's center.
  float k = orthographicSize > 0 ? height / (2 * orthographicSize) : 0;
  const Transform& t = GetTransform();
  Vector3 c = t.Position();
  float r = t.Rotation() * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // World to the camera's frame (rotated back), scaled to pixels, y flipped.
  Affine2 m;
  m.a = k * cs;
  m.b = k * sn;
  m.c = k * sn;
  m.d = -k * cs;
  // The offsets put the camera's position at the target's center. On 540 by 960 at 96 pixels per
  // unit, an unrotated camera at the origin maps (1, 2) to (270 + 96, 480 - 192) = (366, 288);
  // WorldToScreenPoint flips that y to 672.
  m.tx = width / 2 - k * (cs * c.x + sn * c.y);
  m.ty = height / 2 - k * (sn * c.x - cs * c.y);
  return m;
}

void Camera::Render() {
  GetEngine().Service<Renderer>().DrawCamera(*this);
}

Camera* Camera::Main(const Engine& engine) {
  Camera* first = nullptr;
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    // Checked before the tag, so a disabled main camera gives way to an active one.
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->Owner().CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

Camera* Camera::Main() {
  const Engine* engine = Engine::Current();
  return engine ? Main(*engine) : nullptr;
}

}  // namespace engine
