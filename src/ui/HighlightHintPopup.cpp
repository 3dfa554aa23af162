#include "ui/HighlightHintPopup.h"

#include "engine/core/GameObject.h"

namespace {
engine::ComponentRegistration<HighlightHintPopup> registration("HighlightHintPopup");
}  // namespace

void HighlightHintPopup::OnClose() {
  if (!isShowing) return;
  isShowing = false;
  Owner().SetActive(false);
}
