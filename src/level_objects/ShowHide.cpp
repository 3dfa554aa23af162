/*
 * Plays the sound, shows one list and then hides the other; the overload with a callback does the
 * same and then schedules the callback.
 */
#include "level_objects/ShowHide.h"

#include "audio/LevelSound.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/TaskUtil.h"

static engine::ComponentRegistration<ShowHide> registration("ShowHide");

void ShowHide::Describe(engine::FieldList<ShowHide>& f) {
  f.Field("objShows", &ShowHide::objShows)
      .Field("objHides", &ShowHide::objHides)
      .Field("poseSound", &ShowHide::poseSound);
}

void ShowHide::ShowHideObjs() {
  if (poseSound && LevelSound::instance) LevelSound::instance->PlaySound(poseSound);
  for (const auto& obj : objShows)
    if (obj) obj->SetActive(true);
  // Hiding comes second, so an object in both lists ends up hidden.
  for (const auto& obj : objHides)
    if (obj) obj->SetActive(false);
}

void ShowHide::ShowHideObjs(Callback<> onCompleted) {
  ShowHideObjs();
  // Hosted by the level so that the callback dies with it.
  Level* level = GameController::instance ? GameController::instance->currentLevel.get() : nullptr;
  // Because this component is not the host, hiding its own object through objHides does not cancel
  // the call.
  TaskUtil::Delay(
      level, [onCompleted] { onCompleted(); }, delayCallback);
}
