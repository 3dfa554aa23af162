/*
 * Flips the sign of its own x scale on being shown while the followed object's x scale is
 * negative.
 */
#include "level_objects/FollowScale.h"

static engine::ComponentRegistration<FollowScale> registration("FollowScale");

void FollowScale::Describe(engine::FieldList<FollowScale>& f) {
  f.Field("followScaleObj", &FollowScale::followScaleObj);
}

void FollowScale::OnShow() {
  if (!followScaleObj || followScaleObj->LocalScale().x >= 0) return;
  engine::Transform& transform = GetTransform();
  engine::Vector3 scale = transform.LocalScale();
  // Negating keeps the size: 2 becomes -2.
  scale.x = -scale.x;
  transform.SetLocalScale(scale);
}
