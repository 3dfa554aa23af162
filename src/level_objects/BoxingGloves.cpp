/*
 * Starts in the idle animation with the punch collider off, and punches when something tagged
 * Player enters the trigger or collides with the glove. Both contacts lead to Punch, which enables
 * the collider and changes the animation; no code here goes back to idle.
 */
#include "level_objects/BoxingGloves.h"

#include "character/FrozenTimeAnimation.h"
#include "engine/core/GameObject.h"

namespace {
engine::ComponentRegistration<BoxingGloves> registration("BoxingGloves");
}  // namespace

void BoxingGloves::Describe(engine::FieldList<BoxingGloves>& f) {
  f.Field("anim", &BoxingGloves::anim)
      .Field("idldeAnim", &BoxingGloves::idldeAnim)
      .Field("punchAnim", &BoxingGloves::punchAnim)
      .Field("animCollider", &BoxingGloves::animCollider);
}

void BoxingGloves::OnFirstFrame() {
  if (animCollider) animCollider->SetEnabled(false);
  PlayAnim(idldeAnim);
}

void BoxingGloves::OnUpdate() {
  AdvanceInFrozenTime(anim.get(), GetEngine());
}

void BoxingGloves::PlayAnim(std::string_view animName) {
  if (!anim) return;
  engine::AnimationState& state = anim->GetAnimationState();
  auto current = state.GetCurrent(0);
  // Comparing with the animation already on the track keeps repeated contacts from restarting the
  // punch. An empty track goes on to SetAnimation.
  if (current && &current->GetAnimation() == state.Data().FindAnimation(animName)) return;
  state.SetAnimation(0, animName, false);
}

void BoxingGloves::OnTriggerEnter2D(engine::Collider2D& other) {
  // The player's own trigger colliders are ignored, so only a solid one sets off the punch.
  if (other.Owner().CompareTag("Player") && !other.IsTrigger()) Punch();
}

void BoxingGloves::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.Other().CompareTag("Player")) Punch();
}

void BoxingGloves::Punch() {
  if (animCollider) animCollider->SetEnabled(true);
  PlayAnim(punchAnim);
}
