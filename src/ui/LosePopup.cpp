#include "ui/LosePopup.h"

#include "engine/core/GameObject.h"

namespace {
engine::ComponentRegistration<LosePopup> registration("LosePopup");
}  // namespace

void LosePopup::OnOpen() { Owner().SetActive(true); }
