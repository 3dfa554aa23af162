/*
 * Starts with the collider off and lets named events of a skeleton animation switch it. The link
 * is a listener added on the first frame, so with no animation set the collider is simply left
 * off.
 */
#include "level_objects/CallOnOffCollider.h"

#include "engine/skeleton/AnimationState.h"

namespace {
engine::ComponentRegistration<CallOnOffCollider> registration("CallOnOffCollider");
}  // namespace

void CallOnOffCollider::Describe(engine::FieldList<CallOnOffCollider>& f) {
  f.Field("_skeletonAnimation", &CallOnOffCollider::_skeletonAnimation)
      .Field("_collider", &CallOnOffCollider::_collider);
}

void CallOnOffCollider::OnFirstFrame() {
  if (_collider) _collider->SetEnabled(false);
  if (!_skeletonAnimation) return;
  _skeletonAnimation->GetAnimationState().AddListener(
      [this](const engine::AnimationStateEvent& e) {
        // Notices of other kinds arrive here too and are skipped. The collider is tested at each
        // event, as it may be unset or gone.
        if (e.kind != engine::AnimationStateEvent::Kind::Event || !e.event || !_collider) return;
        if (e.event->name == "on") _collider->SetEnabled(true);
        if (e.event->name == "off") _collider->SetEnabled(false);
      },
      this);
}
