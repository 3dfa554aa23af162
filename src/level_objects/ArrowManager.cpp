/*
 * Takes the level's list of way-marks on the first frame, then at each update keeps the arrow on
 * the current mark and steps on once that mark's pass flag is set. currentTarget starts at 0 and
 * rises by one per passed mark. The arrow is hidden when the list has nothing to start with, when
 * the last mark is passed or when the level is finished.
 */
#include "level_objects/ArrowManager.h"

#include "game/GameController.h"
#include "game/Level.h"

static engine::ComponentRegistration<ArrowManager> registration("ArrowManager");

void ArrowManager::Describe(engine::FieldList<ArrowManager>& f) {
  f.Field("arrowCenter", &ArrowManager::arrowCenter)
      .Field("arrowOffset", &ArrowManager::arrowOffset);
}

void ArrowManager::OnFirstFrame() {
  currentLevel =
      GameController::instance ? GameController::instance->currentLevel : engine::Ref<Level>();
  if (currentLevel) targets = currentLevel->targets;
  currentTarget = 0;
  // A level without way-marks has nothing to point at.
  if (targets.empty() || !targets[0]) {
    HideArrow();
    return;
  }
  PointAt(0);
}

void ArrowManager::OnUpdate() {
  if (currentLevel && currentLevel->isFinished()) HideArrow();
  // This also covers an empty list: 0 >= 0 returns before anything is indexed.
  if (currentTarget >= static_cast<int>(targets.size())) return;
  TargetOfArrow* target = targets[currentTarget].get();
  if (target && target->pass) NextTarget();
  // NextTarget may have changed the index, so the mark is read again before the arrow is placed.
  target = targets[currentTarget].get();
  if (target && arrowCenter) arrowCenter->SetPosition(target->GetTransform().Position());
}

void ArrowManager::NextTarget() {
  // With three marks, index 2 is the last: 2 >= 3 - 1 hides the arrow and leaves the index where
  // it is.
  if (currentTarget >= static_cast<int>(targets.size()) - 1) {
    HideArrow();
    return;
  }
  PointAt(currentTarget + 1);
}

void ArrowManager::PointAt(int index) {
  currentTarget = index;
  TargetOfArrow* target = targets[index].get();
  if (!target) return;
  currentOffset = target->offset;
  if (arrowCenter) arrowCenter->SetPosition(target->GetTransform().Position());
  // The offset is local, so arrowCenter stays exactly on the mark while the picture is shifted
  // along y.
  if (arrowOffset) arrowOffset->SetLocalPosition({0, currentOffset, 0});
}

void ArrowManager::HideArrow() {
  if (arrowCenter) arrowCenter->Owner().SetActive(false);
}
