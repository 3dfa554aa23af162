#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "level_objects/TargetOfArrow.h"

class Level;

// The arrow that points at the level's way-marks in turn and hides after the last.
class ArrowManager : public engine::Component {
 public:
  engine::Ref<Level> currentLevel;
  std::vector<engine::Ref<TargetOfArrow>> targets;
  int currentTarget = 0;
  engine::Ref<engine::Transform> arrowCenter;
  engine::Ref<engine::Transform> arrowOffset;  // under arrowCenter; carries the picture
  float currentOffset = 0;

  static void Describe(engine::FieldList<ArrowManager>& f);

  void NextTarget();

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void PointAt(int index);
  void HideArrow();
};
