#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// A marker that level templates carry.
class Key : public engine::Component {
 public:
  bool isClaim = false;

  static void Describe(engine::FieldList<Key>& f);
};
