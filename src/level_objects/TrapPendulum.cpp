/*
 * Registers the TrapPendulum component type under its own name.
 */
#include "level_objects/TrapPendulum.h"

namespace {
engine::ComponentRegistration<TrapPendulum> registration("TrapPendulum");
}  // namespace
