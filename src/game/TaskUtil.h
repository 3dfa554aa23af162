#pragma once

#include <functional>

#include "engine/core/Component.h"

// Delayed calls on real time, so they run while game time is frozen.
class TaskUtil {
 public:
  // Runs action after `time` seconds of real time, unless `mon`'s object is
  // destroyed or deactivated first.
  static engine::RoutineHandle Delay(engine::Component* mon, std::function<void()> action, float time);
  static engine::Routine IEDelay(float time, std::function<void()> action);
};
