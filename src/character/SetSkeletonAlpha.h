#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class SkeletonComponent;
}  // namespace engine

// Makes a skeleton see-through each time its object is shown.
class SetSkeletonAlpha : public engine::Component {
 public:
  // Editor-set.
  engine::Ref<engine::SkeletonComponent> skeleton;

  static void Describe(engine::FieldList<SetSkeletonAlpha>& f);

 protected:
  void OnShow() override;
};
