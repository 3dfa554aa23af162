#include "ui/LosePopup.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"

namespace {
engine::ComponentRegistration<LosePopup> registration("LosePopup");
}  // namespace

// The music dips under the popup's voice line and comes back after it.
void LosePopup::OnOpen() {
  Owner().SetActive(true);
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->StartFadeOutBGM();
    sound->PlayLose();
  }
}
