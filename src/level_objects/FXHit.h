#pragma once

#include "engine/core/Component.h"

// Marks hit-effect objects.
class FXHit : public engine::Component {};
