/*
 * Joins a skeleton and its animation state and keeps them in step. Initialize rebuilds both from
 * the same data; each update then advances the state, poses the skeleton and recomputes its
 * matrices. Drawables are collected from the matrices of the last such step.
 */
#include "engine/skeleton/SkeletonComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void SkeletonComponent::SetSkeletonData(std::shared_ptr<SkeletonData> data) {
  skeletonData = std::move(data);
  Initialize();
}

void SkeletonComponent::OnCreate() {
  // Data given in code before the object went live is already set up.
  if (skeletonData.get() != &skeleton_.Data()) Initialize();
}

void SkeletonComponent::Initialize() {
  std::shared_ptr<const SkeletonData> data =
      skeletonData ? std::shared_ptr<const SkeletonData>(skeletonData) : SkeletonData::Empty();
  // Replacing the skeleton destroys its bones and slots, so pointers from FindBone or FindSlot do
  // not survive this.
  skeleton_ = Skeleton(data);
  state_.SetData(data);
  skeleton_.SetColor(color);
  // The skin comes after the new skeleton, which starts with none. If the name is unknown, the
  // slots keep the setup pose from the constructor.
  if (!initialSkinName.empty() && skeleton_.SetSkin(initialSkinName))
    skeleton_.SetSlotsToSetupPose();
  if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, loop);
  ApplyState();
}

std::string SkeletonComponent::AnimationName() const {
  auto entry = state_.GetCurrent(0);
  return entry ? entry->AnimationName() : std::string();
}

void SkeletonComponent::SetAnimationName(std::string_view name) {
  if (name == AnimationName()) return;
  if (name.empty())
    state_.ClearTrack(0);
  else
    state_.SetAnimation(0, name, loop);
}

void SkeletonComponent::Update(float delta) {
  state_.Update(delta * timeScale);
  ApplyState();
}

void SkeletonComponent::ApplyState() {
  // Matrices are derived from the local values, so they are computed after the state has posed the
  // bones.
  state_.Apply(skeleton_);
  skeleton_.UpdateWorldTransform();
}

void SkeletonComponent::OnUpdate() {
  const Time& time = GetEngine().GetTime();
  Update(unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void SkeletonComponent::CollectDrawables(SkeletonDrawList& out) const {
  const Transform& transform = GetTransform();
  Vector3 scale = transform.LossyScale();
  float unit = UnitScale();
  SkeletonAffine toTarget = SkeletonAffine::FromTRS(transform.Position().XY(), transform.Rotation(),
                                      {scale.x * unit, scale.y * unit});
  AppendDrawables(skeleton_, toTarget, out);
}

SkeletonDrawList SkeletonComponent::Drawables() const {
  SkeletonDrawList list;
  CollectDrawables(list);
  return list;
}

}  // namespace engine
