#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDrawList.h"

namespace engine {

// What SkeletonAnimation (in the world) and SkeletonGraphic (on a UI canvas)
// share: a skeleton, its animation state, and a per-frame update on game time.
// Each of the two is a component of its own kind (a renderable, a UI graphic)
// and hands its creation and per-frame steps to this part.
class SkeletonComponent {
 public:
  virtual ~SkeletonComponent() = default;

  // Lives as long as the component it is part of, so Ref<SkeletonComponent> works.
  std::weak_ptr<void> LifeToken() const { return Host().LifeToken(); }

  // Editor-set.
  std::shared_ptr<SkeletonData> skeletonData;  // asset name, e.g. "Skeletons/Avatar"
  std::string initialSkinName;
  std::string startingAnimation;  // played on track 0 when the component starts
  bool loop = false;              // loop flag for startingAnimation and SetAnimationName
  float timeScale = 1;
  bool unscaledTime = false;  // advance on real time instead of game time

  // Rebuilds skeleton and state from new data and the fields above.
  void SetSkeletonData(std::shared_ptr<SkeletonData> data);

  // Always usable; without data they are empty.
  Skeleton& GetSkeleton() { return skeleton_; }
  const Skeleton& GetSkeleton() const { return skeleton_; }
  AnimationState& GetAnimationState() { return state_; }

  // Track 0's animation; setting the name that plays changes nothing, an empty name clears it.
  std::string AnimationName() const;
  void SetAnimationName(std::string_view name);

  // Advances by delta seconds (times timeScale) and poses the skeleton. The
  // component calls it every frame; components that animate in frozen time
  // call it with the real frame time.
  void Update(float delta);
  // Poses the skeleton from the state as it is, without advancing.
  void ApplyState();

  // The visible attachments in draw order, in the space of this object's parent
  // chain (world space, or canvas space for a graphic).
  void CollectDrawables(SkeletonDrawList& out) const;
  SkeletonDrawList Drawables() const;

 protected:
  template <class T>
  static void DescribeShared(FieldList<T>& f) {
    f.Field("skeletonData", static_cast<std::shared_ptr<SkeletonData> T::*>(&T::skeletonData));
    f.Field("initialSkinName", static_cast<std::string T::*>(&T::initialSkinName));
    f.Field("startingAnimation", static_cast<std::string T::*>(&T::startingAnimation));
    f.Field("loop", static_cast<bool T::*>(&T::loop));
    f.Field("timeScale", static_cast<float T::*>(&T::timeScale));
    f.Field("color", static_cast<Color T::*>(&T::color));
    f.Field("unscaledTime", static_cast<bool T::*>(&T::unscaledTime));
  }

  // The component this part belongs to.
  virtual const Component& Host() const = 0;
  // The skeleton's colour when it is built.
  virtual Color InitialColor() const = 0;
  // Skeleton units per unit of the object's space.
  virtual float UnitScale() const { return 1; }

  void CreateSkeleton();
  void UpdateOnFrame();

 private:
  void Initialize();

  Skeleton skeleton_{SkeletonData::Empty()};
  AnimationState state_{SkeletonData::Empty()};
};

}  // namespace engine
