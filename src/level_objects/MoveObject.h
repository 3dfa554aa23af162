#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

// A platform or prop that ping-pongs between two markers at constant speed
// while a level is played, optionally facing where it goes and optionally
// stopping after one leg.
class MoveObject : public engine::Component {
 public:
  engine::Ref<engine::Transform> pos0;
  engine::Ref<engine::Transform> pos1;
  bool isFacing = false;
  bool noRepeat = false;
  float delayStart = 0.2f;  // seconds of game time
  float speed = 1;

  static void Describe(engine::FieldList<MoveObject>& f);

  void InIt();
  void StopMove() { isMove = false; }
  bool IsMove() const { return isMove; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  int32_t index = 0;
  bool forward = false;
  bool isMove = false;
  engine::Vector2 taget;
  std::vector<engine::Vector2> Tagets;
};
