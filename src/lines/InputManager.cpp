/*
 * Polls mouse button 0 on each update and turns it into press, drag, release and swipe callbacks.
 * A press records the start point and time; while the button is held, the drag hook runs first and
 * swipes are checked after it.
 */
#include "lines/InputManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {
engine::ComponentRegistration<InputManager> registration("InputManager");

void Raise(const InputManager::Hook& hook) {
  for (const auto& callback : hook) callback();
}

// The screen point at a depth in front of the main camera, in world space.
engine::Vector3 ToWorld(const engine::Engine& engine, engine::Vector3 screen) {
  const engine::Camera* camera = engine::Camera::Main(engine);
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}
}  // namespace

void InputManager::Describe(engine::FieldList<InputManager>& f) {
  f.Field("swipeThreshold", &InputManager::swipeThreshold)
      .Field("timeThreshold", &InputManager::timeThreshold);
}

engine::Vector3 InputManager::GetMousePosition() const {
  engine::Vector3 screen = GetEngine().Service<engine::Input>().MousePosition();
  // The z is a depth in front of the camera, so the result lies on z = 0 when the camera faces
  // that plane from 10 units away.
  screen.z = 10;
  return ToWorld(GetEngine(), screen);
}

void InputManager::OnUpdate() {
  engine::Engine& engine = GetEngine();
  const engine::Input& input = engine.Service<engine::Input>();
  engine::Vector3 screen = input.MousePosition();
  double now = engine.GetTime().RealTime();
  if (input.GetMouseButtonDown(0)) {
    initialWorldFingerDown = ToWorld(engine, screen);
    // fingerDown follows the current pointer, while fingerUp holds the point the next swipe is
    // measured from.
    fingerDown = screen;
    fingerUp = screen.XY();
    fingerDownTime = now;
    Raise(OnMouseDown);
  } else if (input.GetMouseButton(0)) {
    runtimeWorldFingerDown = ToWorld(engine, screen);
    fingerDown = screen;
    fingerUpTime = now;
    Raise(OnMouseEnter);
    // Swipes count only within timeThreshold of the press; a longer hold still raises
    // OnMouseEnter.
    if (fingerUpTime - fingerDownTime > timeThreshold) return;
    float dx = fingerDown.x - fingerUp.x;
    // The axes are tested separately: with a threshold of 10, a move of (12, 15) raises right and
    // then up.
    if (std::abs(dx) > swipeThreshold) Raise(dx > 0 ? OnSwipeRight : OnSwipeLeft);
    float dy = fingerDown.y - fingerUp.y;
    if (std::abs(dy) > swipeThreshold) Raise(dy > 0 ? OnSwipeUp : OnSwipeDown);
    // The reference moves on each pass, so the threshold applies to the travel since the previous
    // check, not since the press.
    fingerUp = fingerDown.XY();
  } else if (input.GetMouseButtonUp(0)) {
    Raise(OnMouseUp);
  }
}
