#pragma once

#include "engine/core/Component.h"

// Marks an object as one of a goal's poses.
class TargetPose : public engine::Component {};
