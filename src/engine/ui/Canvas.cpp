/*
 * Fits a root canvas to the screen and registers canvases with the UI system while they are shown.
 * Layout takes the scale from the CanvasScaler, if there is one, and writes it to the transform
 * and the rectangle, overwriting what was set there.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Describe(FieldList<Canvas>& f) {
  f.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("renderMode", &Canvas::renderMode)
      .Field("worldCamera", &Canvas::worldCamera);
}

bool Canvas::IsRootCanvas() const {
  for (GameObject* o = Owner().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

RectTransform& Canvas::Rect() {
  auto* rect = GetComponent<RectTransform>();
  return rect ? *rect : *Owner().AddComponent<RectTransform>();
}

void Canvas::Layout() {
  // A nested canvas keeps the rectangle its own anchors give it.
  if (!IsRootCanvas()) return;
  Engine& engine = GetEngine();
  Vector2 screen{static_cast<float>(engine.ScreenWidth()),
                 static_cast<float>(engine.ScreenHeight())};
  auto* scaler = GetComponent<CanvasScaler>();
  float scale = scaler ? scaler->ScaleFactor(screen) : 1.0f;
  scaleFactor_ = scale;
  Transform& transform = GetTransform();
  transform.SetLocalRotation(0);
  transform.SetLocalScale({scale, scale, 1});
  RectTransform& rect = Rect();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetPivot({0.5f, 0.5f});
  // The size is in units before scaling, the position in screen pixels: a 540 by 960 screen at
  // scale 0.5 gives a 1080 by 1920 rectangle centred at (270, 480).
  rect.SetSizeDelta(screen / scale);
  rect.SetAnchoredPosition(screen / 2);
}

void Canvas::OnShow() {
  GetEngine().Service<UiSystem>().AddCanvas(this);
}

void Canvas::OnHide() {
  // FindService may return null, so hiding works without a UI system, whereas OnShow needs one.
  if (auto* system = GetEngine().FindService<UiSystem>()) system->RemoveCanvas(this);
}

}  // namespace engine
