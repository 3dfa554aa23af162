#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class SkeletonComponent;
}  // namespace engine

// The hint hand's animations: press, drag and release, animating also while
// game time is frozen.
class Hand : public engine::Component {
 public:
  // Editor-set.
  engine::Ref<engine::SkeletonComponent> anim;
  std::string _start, _move, _end;

  static void Describe(engine::FieldList<Hand>& f);

  bool IsPlayingAnimation(std::string_view animationName) const;
  void PlayAnimStart();
  void PlayAnimMove();
  void PlayAnimEnd();

 protected:
  void OnUpdate() override;
};
