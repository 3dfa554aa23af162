/*
 * Looks up the object's skeleton once, on the first frame, then passes it with the engine to
 * AdvanceInFrozenTime on each update.
 */
#include "character/UnTimeScaleSkeletonAnim.h"

#include "character/FrozenTimeAnimation.h"
#include "engine/skeleton/SkeletonComponent.h"

namespace {
engine::ComponentRegistration<UnTimeScaleSkeletonAnim> registration("UnTimeScaleSkeletonAnim");
}

void UnTimeScaleSkeletonAnim::OnFirstFrame() {
  anim = GetComponent<engine::SkeletonComponent>();
}

void UnTimeScaleSkeletonAnim::OnUpdate() {
  AdvanceInFrozenTime(anim.get(), GetEngine());
}
