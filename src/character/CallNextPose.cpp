/*
 * Hides pose2 on the first frame, then waits for one trigger chosen by callType: a delay, or an
 * event from the skeleton on the same object. Both end in Switch, which turns pose2 on and pose1
 * off.
 */
#include "character/CallNextPose.h"

#include "engine/skeleton/SkeletonComponent.h"
#include "game/TaskUtil.h"

namespace {
engine::ComponentRegistration<CallNextPose> registration("CallNextPose");
}

void CallNextPose::Describe(engine::FieldList<CallNextPose>& f) {
  f.Field("callType", &CallNextPose::callType)
      .Field("pose1", &CallNextPose::pose1)
      .Field("pose2", &CallNextPose::pose2)
      .Field("waitTime", &CallNextPose::waitTime);
}

void CallNextPose::OnFirstFrame() {
  for (const auto& object : pose2)
    if (object) object->SetActive(false);
  // The timed mode returns before the skeleton is looked up, so anim stays empty and no listener
  // is added.
  if (callType == CallType::Wait2Sec) {
    ShowHide();
    return;
  }
  anim = GetComponent<engine::SkeletonComponent>();
  if (anim)
    anim->GetAnimationState().AddListener(
        [this](const engine::AnimationStateEvent& event) { OnEvent(event); }, this);
}

void CallNextPose::ShowHide() {
  TaskUtil::Delay(
      this, [this] { Switch(); }, waitTime);
}

void CallNextPose::OnEvent(const engine::AnimationStateEvent& event) {
  // The pointer is tested before its name is read; other kinds and other event names are ignored.
  if (event.kind == engine::AnimationStateEvent::Kind::Event && event.event &&
      event.event->name == "end")
    Switch();
}

// Repeating this is harmless, as when a looping animation sends "end" again: the same states are
// set once more.
void CallNextPose::Switch() {
  for (const auto& object : pose2)
    if (object) object->SetActive(true);
  for (const auto& object : pose1)
    if (object) object->SetActive(false);
}
