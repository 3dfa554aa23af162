#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class SkeletonComponent;
}  // namespace engine

// Plays a fixed animation on the same object's skeleton when asked.
class SetAnimationName : public engine::Component {
 public:
  // Editor-set.
  std::string animationName;

  static void Describe(engine::FieldList<SetAnimationName>& f);

  void SetAnimationname();

 private:
  engine::Ref<engine::SkeletonComponent> skeleton;
};
