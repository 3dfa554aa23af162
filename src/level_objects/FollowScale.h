#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

// Mirrors its object horizontally, when shown, if the followed object is mirrored.
class FollowScale : public engine::Component {
 public:
  engine::Ref<engine::Transform> followScaleObj;

  static void Describe(engine::FieldList<FollowScale>& f);

 protected:
  void OnShow() override;
};
