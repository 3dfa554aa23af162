#include "ui/WinPopup.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"

namespace {
engine::ComponentRegistration<WinPopup> registration("WinPopup");
}  // namespace

// The music dips under the popup's voice line and comes back after it.
void WinPopup::OnOpen() {
  Owner().SetActive(true);
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->StartFadeOutBGM();
    sound->PlayWin();
  }
}
