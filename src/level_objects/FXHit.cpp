/*
 * Registers a component that has no fields or behaviour of its own.
 */
#include "level_objects/FXHit.h"

#include "engine/resources/ComponentRegistry.h"

static engine::ComponentRegistration<FXHit> registration("FXHit");
