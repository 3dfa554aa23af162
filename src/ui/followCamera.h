#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// Keeps its object under the pointer.
class followCamera : public engine::Component {
 protected:
  void OnUpdate() override;
};
