#pragma once

#include "level_objects/Shuttle.h"

extern template class Shuttle<engine::Component, ShuttleClock::Real>;

// A moving prop: it shuttles and pauses on real time, so it keeps moving while
// time is frozen, and a drawn line sends it back.
class MoveObjV2 : public Shuttle<engine::Component, ShuttleClock::Real> {
 public:
  static void Describe(engine::FieldList<MoveObjV2>& f) { DescribeShuttle(f); }

 protected:
  void OnTurnedByLine() override;
};
