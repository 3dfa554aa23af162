/*
 * Turns the contacts of a single body part into level outcomes. Both handlers first ask OpenLevel
 * for a level that is still undecided, then look at the components or tag of the object touched.
 * Goals and hazards close the level through blockLevel, while line contacts are passed to the
 * shared Charactor.
 */
#include "character/CharactorPose.h"

#include "character/Charactor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "level_objects/Target.h"
#include "level_objects/Trap.h"
#include "lines/Line.h"
#include "level_objects/Target.h"
#include "level_objects/Trap.h"
#include "lines/LineNode.h"

namespace {
engine::ComponentRegistration<CharactorPose> registration("CharactorPose");

// The level being played, while its outcome is still open.
Level* OpenLevel() {
  GameController* game = GameController::instance.get();
  Level* level = game ? game->currentLevel.get() : nullptr;
  if (!level || level->isWin || level->isLose || level->blockLevel) return nullptr;
  return level;
}
}  // namespace

void CharactorPose::OnFirstFrame() {
  charactor = Owner().GetComponentInParent<Charactor>();
  rb = GetComponent<engine::Rigidbody2D>();
}

void CharactorPose::OnCollisionEnter2D(const engine::Collision2D& collision) {
  Level* level = OpenLevel();
  if (!level) return;
  engine::GameObject& other = collision.Other();
  if (Target* target = other.GetComponent<Target>()) {
    // Set before the goal reacts, so that contacts of the other body parts find the level closed
    // and cannot trigger a second outcome.
    level->blockLevel = true;
    target->Collision();
  }
  if (Trap* trap = other.GetComponent<Trap>()) {
    level->blockLevel = true;
    trap->OnCollision(collision.Point());
  }
  if (LineNode* node = other.GetComponent<LineNode>()) {
    Line* line = node->line.get();
    if (charactor) charactor->StartCheck(line);
    // StartCheck returns early while a previous contact is still being followed, so the freeze is
    // also ended here for each node touched.
    if (line && line->stopSlowMotion) level->StopFreezeTime();
  }
}

void CharactorPose::OnTriggerEnter2D(engine::Collider2D& other) {
  Level* level = OpenLevel();
  if (!level) return;
  engine::GameObject& object = other.Owner();
  if (object.CompareTag("SlowZone")) {
    // The hint moves on before time is frozen, and the zone is then switched off so that the next
    // body part does not set it off again.
    if (level->isShowingHint()) level->NextHint();
    level->FreezeTime();
    object.SetActive(false);
  } else if (Target* target = object.GetComponent<Target>()) {
    level->blockLevel = true;
    target->Collision();
  } else if (Trap* trap = object.GetComponent<Trap>()) {
    level->blockLevel = true;
    // A trigger reports no contact point, so the point of the hazard nearest to this part stands
    // in for it.
    trap->OnCollision(other.ClosestPoint(GetTransform().Position().XY()));
  }
}
