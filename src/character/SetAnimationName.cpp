/*
 * Registers SetAnimationName by name and exposes its animation name as a field; the skeleton is
 * looked up afresh on each request, and without one nothing happens.
 */
#include "character/SetAnimationName.h"

#include "engine/skeleton/SkeletonComponent.h"
namespace {
engine::ComponentRegistration<SetAnimationName> registration("SetAnimationName");
}

void SetAnimationName::Describe(engine::FieldList<SetAnimationName>& f) {
  f.Field("animationName", &SetAnimationName::animationName);
}

void SetAnimationName::SetAnimationname() {
  skeleton = GetComponent<engine::SkeletonComponent>();
  if (skeleton) skeleton->SetAnimationName(animationName);
}
