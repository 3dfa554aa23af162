#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// A marker that hazard templates carry; it has no behaviour of its own.
class Pinwheel : public engine::Component {};
