/*
 * Leaves early for a null skeleton or a running clock, otherwise passes on the unscaled frame
 * time.
 */
#include "character/FrozenTimeAnimation.h"

#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonComponent.h"

void AdvanceInFrozenTime(engine::SkeletonComponent* skeleton, engine::Engine& engine) {
  const engine::Time& time = engine.GetTime();
  if (!skeleton || time.TimeScale() != 0) return;
  skeleton->Update(time.UnscaledDeltaTime());
}
