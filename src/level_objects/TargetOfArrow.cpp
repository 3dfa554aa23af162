/*
 * Latches the pass flag on trigger entry; nothing in this code sets it back.
 */
#include "level_objects/TargetOfArrow.h"

static engine::ComponentRegistration<TargetOfArrow> registration("TargetOfArrow");

void TargetOfArrow::Describe(engine::FieldList<TargetOfArrow>& f) {
  f.Field("offset", &TargetOfArrow::offset);
}

void TargetOfArrow::OnTriggerEnter2D(engine::Collider2D&) {
  pass = true;
}
