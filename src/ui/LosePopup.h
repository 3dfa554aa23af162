#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

// The popup shown after a level ends. It opens by activating its object.
class LosePopup : public engine::Component {
 public:
  // Where the camera zooms at opening; set by the hazard that ended the level.
  engine::Ref<engine::Transform> losePos;

  void OnOpen();
  void SetLosePos(engine::Transform* pos) { losePos = pos; }
};
