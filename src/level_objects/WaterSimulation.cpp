/*
 * Passes contact with a Player-tagged collider on to the current level's character: staying in the
 * trigger sends Sinking(true), leaving it sends Sinking(false).
 */
#include "level_objects/WaterSimulation.h"

#include "character/Charactor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/GameController.h"
#include "game/Level.h"

namespace {
engine::ComponentRegistration<WaterSimulation> registration("WaterSimulation");
}  // namespace

void WaterSimulation::OnTriggerStay2D(engine::Collider2D& other) {
  Sink(other, true);
}

void WaterSimulation::OnTriggerExit2D(engine::Collider2D& other) {
  // One part leaving sends false even if another is still inside; that one's next stay call sends
  // true again.
  Sink(other, false);
}

void WaterSimulation::Sink(engine::Collider2D& other, bool sank) {
  if (!other.Owner().CompareTag("Player")) return;
  Level* level = GameController::instance ? GameController::instance->currentLevel.get() : nullptr;
  if (level && level->charactor) level->charactor->Sinking(sank);
}
