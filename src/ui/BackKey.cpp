/*
 * Polls for the two keys on each update and turns a press into one button click. The blockers are
 * checked before the buttons.
 */
#include "ui/BackKey.h"

#include <SDL2/SDL_keycode.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace {
engine::ComponentRegistration<BackKey> registration("BackKey");
}  // namespace

void BackKey::Describe(engine::FieldList<BackKey>& f) {
  f.Field("backButtons", &BackKey::backButtons).Field("blockers", &BackKey::blockers);
}

void BackKey::OnUpdate() {
  const engine::Input& input = GetEngine().Service<engine::Input>();
  if (!input.GetKeyDown(SDLK_ESCAPE) && !input.GetKeyDown(SDLK_AC_BACK)) return;
  for (const auto& blocker : blockers)
    if (blocker && blocker->ActiveInHierarchy()) return;
  for (const auto& button : backButtons) {
    // List order decides: the first interactable button takes the press and the search ends, so
    // one press goes back one step.
    if (button && button->IsInteractable()) {
      button->onClick.Invoke();
      return;
    }
  }
}
