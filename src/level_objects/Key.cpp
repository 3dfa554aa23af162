/*
 * Registers a marker component and describes its one field, isClaim.
 */
#include "level_objects/Key.h"

static engine::ComponentRegistration<Key> registration("Key");

void Key::Describe(engine::FieldList<Key>& f) {
  f.Field("isClaim", &Key::isClaim);
}
