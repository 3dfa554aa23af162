#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/SceneEvent.h"

namespace engine {

class Graphic;

// Raises onClick when a press on it is released over it, while it is
// interactable (its own flag and every canvas group above it). Tints its target
// graphic (the graphic on its object by default) while pressed or disabled.
class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  SceneEvent onClick;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  // Its own flag, every canvas group above it and being active.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(Vector2 screen) override;
  void OnPointerUp(Vector2 screen) override;
  void OnPointerClick(Vector2 screen) override;

  static void Describe(FieldList<Button>& f);

 protected:
  void OnShow() override;
  void OnLateUpdate() override;
  void OnHide() override;

 private:
  void ShowState();

  bool pressed_ = false;
};

}  // namespace engine
