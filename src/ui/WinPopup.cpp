#include "ui/WinPopup.h"

#include "engine/core/GameObject.h"

namespace {
engine::ComponentRegistration<WinPopup> registration("WinPopup");
}  // namespace

void WinPopup::OnOpen() { Owner().SetActive(true); }
