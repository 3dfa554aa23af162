#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// The hint offer shown after repeated losses. Only its closing exists yet: it
// is never opened, so there is nothing to close.
class HighlightHintPopup : public engine::Component {
 public:
  bool isShowing = false;

  void OnClose();
};
