#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

// Sweeps a view back and forth between two angles on game time, after a
// real-time start delay.
class TrapCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> View;
  float angle_min = 0;
  float angle_max = 0.2f;
  float delayStart = 0.2f;
  float speed = 5;  // degrees per second of game time

  static void Describe(engine::FieldList<TrapCamera>& f);

  bool IsMove() const { return isMove; }
  bool IsUp() const { return isUp; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool isMove = false;
  bool isUp = true;
};
