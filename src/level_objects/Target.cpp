/*
 * Turns the first touch into a win: the time scale and the lines are dealt with at once, while the
 * pose and DoWin follow after delayAction.
 */
#include "level_objects/Target.h"

#include "engine/core/Engine.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/TaskUtil.h"

static engine::ComponentRegistration<Target> registration("Target");

void Target::Describe(engine::FieldList<Target>& f) {
  f.Field("showHidePose", &Target::showHidePose).Field("delayAction", &Target::delayAction);
}

void Target::Collision() {
  // Several body parts may touch the goal; only the first call gets through, so the win is
  // scheduled once.
  if (isCollision) return;
  isCollision = true;
  GetEngine().GetTime().SetTimeScale(1);
  // Remembers the level current at the touch, so the delayed steps act on that one even if
  // currentLevel has changed since.
  engine::Ref<Level> level =
      GameController::instance ? GameController::instance->currentLevel : engine::Ref<Level>();
  if (level) level->DisableLines();
  // Runs on real time and belongs to this goal: a destroyed level cancels the win.
  TaskUtil::Delay(
      this,
      [this, level] {
        if (level) {
          level->StopFreezeTime();
          level->blockLevel = true;
        }
        if (showHidePose) showHidePose->ShowHideObjs();
        if (GameController::instance) GameController::instance->DoWin();
      },
      delayAction);
}
