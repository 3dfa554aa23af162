/*
 * Registers the moving hazard by name; its movement comes from Shuttle.
 */
#include "level_objects/TrapMoving.h"

namespace {
engine::ComponentRegistration<TrapMoving> registration("TrapMoving");
}  // namespace
