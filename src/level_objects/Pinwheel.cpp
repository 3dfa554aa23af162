/*
 * Registers the component by name; there is no behaviour to implement.
 */
#include "level_objects/Pinwheel.h"

namespace {
engine::ComponentRegistration<Pinwheel> registration("Pinwheel");
}  // namespace
