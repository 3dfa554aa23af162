#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// The level-select screen. It opens by activating its object; the list of
// levels itself is not built yet.
class ListLevel : public engine::Component {
 public:
  void OnOpen(bool scrollToFirst, bool firstOpen);
};
