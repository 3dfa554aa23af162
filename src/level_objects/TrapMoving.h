#pragma once

#include "level_objects/Shuttle.h"
#include "level_objects/Trap.h"

extern template class Shuttle<Trap, ShuttleClock::Game>;

// A moving hazard: it shuttles on game time, so it stands still while time is
// frozen, and a drawn line sends it back.
class TrapMoving : public Shuttle<Trap, ShuttleClock::Game> {
 public:
  static void Describe(engine::FieldList<TrapMoving>& f) {
    DescribeBase(f);
    DescribeShuttle(f);
  }
};
