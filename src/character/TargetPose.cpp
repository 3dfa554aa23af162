/*
 * Registers TargetPose by name; the component has no fields or behaviour of its own.
 */
#include "character/TargetPose.h"

#include "engine/resources/ComponentRegistry.h"

namespace {
engine::ComponentRegistration<TargetPose> registration("TargetPose");
}
