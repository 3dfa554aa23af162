/*
 * Turns pointer events into a tint and a click. The pointer methods keep pressed_, and ShowState
 * picks the colour from it and from IsInteractable, which is worked out anew on each call because
 * flags and groups can change at any time.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Describe(FieldList<Button>& f) {
  f.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Asked by every button every frame: no list of the groups is gathered.
  bool interactableGroups = true;
  // Starts at the button's own object, so a group beside the button counts, and stops climbing
  // after the first object that blocks.
  for (const GameObject* o = &Owner(); o && interactableGroups; o = o->Parent())
    o->ForEachComponent<CanvasGroup>(
        [&](const CanvasGroup& group) { interactableGroups &= group.interactable; });
  return interactableGroups;
}

void Button::OnPointerDown(Vector2) {
  // A press that begins while the button is disabled never shows as pressed, even if it is enabled
  // before the release.
  pressed_ = IsInteractable();
  ShowState();
}

void Button::OnPointerUp(Vector2) {
  pressed_ = false;
  ShowState();
}

void Button::OnPointerClick(Vector2) {
  // Checked again here: the button may have been disabled between press and release.
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnShow() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ShowState();
}

// Groups above may change without telling the button.
void Button::OnLateUpdate() {
  ShowState();
}

void Button::OnHide() {
  pressed_ = false;
  if (targetGraphic) targetGraphic->SetTint(normalColor);
}

void Button::ShowState() {
  if (!targetGraphic) return;
  // Disabled wins over pressed.
  targetGraphic->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
