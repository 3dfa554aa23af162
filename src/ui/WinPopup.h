#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// The popup shown after a level ends. It opens by activating its object.
class WinPopup : public engine::Component {
 public:
  void OnOpen();
};
