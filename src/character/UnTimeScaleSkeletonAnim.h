#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class SkeletonComponent;
}  // namespace engine

// Keeps the same object's skeleton animating while game time is frozen.
class UnTimeScaleSkeletonAnim : public engine::Component {
 public:
 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::SkeletonComponent> anim;
};
