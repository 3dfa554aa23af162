/*
 * Plays three named animations on track 0 of one skeleton and advances it by hand each frame while
 * time is frozen. Each play method first checks what is current, so repeated requests do not
 * restart it.
 */
#include "character/Hand.h"

#include "character/FrozenTimeAnimation.h"
#include "engine/skeleton/SkeletonComponent.h"

namespace {
engine::ComponentRegistration<Hand> registration("Hand");
}

void Hand::Describe(engine::FieldList<Hand>& f) {
  f.Field("anim", &Hand::anim)
      .Field("_start", &Hand::_start)
      .Field("_move", &Hand::_move)
      .Field("_end", &Hand::_end);
}

void Hand::OnUpdate() {
  AdvanceInFrozenTime(anim.get(), GetEngine());
}

bool Hand::IsPlayingAnimation(std::string_view animationName) const {
  if (!anim) return false;
  auto current = anim->GetAnimationState().GetCurrent(0);
  if (!current) return false;
  // Compares addresses, not names: both sides must come from the same animation data.
  return &current->GetAnimation() == anim->GetAnimationState().Data().FindAnimation(animationName);
}

void Hand::PlayAnimStart() {
  if (anim && !IsPlayingAnimation(_start)) anim->GetAnimationState().SetAnimation(0, _start, false);
}

// Dragging loops because it lasts as long as the movement does; press and release play once.
void Hand::PlayAnimMove() {
  if (anim && !IsPlayingAnimation(_move)) anim->GetAnimationState().SetAnimation(0, _move, true);
}

void Hand::PlayAnimEnd() {
  if (anim && !IsPlayingAnimation(_end)) anim->GetAnimationState().SetAnimation(0, _end, false);
}
