#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

// Switches a collider with the "on" and "off" events of an animation, so a
// hazard hurts only while its animation shows it striking.
class CallOnOffCollider : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> _skeletonAnimation;
  engine::Ref<engine::Collider2D> _collider;

  static void Describe(engine::FieldList<CallOnOffCollider>& f);

 protected:
  void OnFirstFrame() override;
};
