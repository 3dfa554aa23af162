/*
 * Registers the moving prop and logs when a line turns it; the movement comes from Shuttle.
 */
#include "level_objects/MoveObjV2.h"

#include "engine/core/Log.h"

namespace {
engine::ComponentRegistration<MoveObjV2> registration("MoveObjV2");
}  // namespace

void MoveObjV2::OnTurnedByLine() {
  engine::LogInfo("is checking");
}
