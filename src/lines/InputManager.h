#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"

// The pointer in world space, and the press, drag, release and swipe hooks a
// level may wire up. The level's own stroke loop reads only GetMousePosition.
class InputManager : public engine::Component {
 public:
  using Hook = std::vector<Callback<>>;

  float swipeThreshold = 10;   // screen pixels
  float timeThreshold = 0.3f;  // seconds
  Hook OnSwipeLeft, OnSwipeRight, OnSwipeUp, OnSwipeDown, OnMouseDown, OnMouseEnter, OnMouseUp;
  engine::Vector3 fingerDown;
  double fingerDownTime = 0;  // real seconds of the engine clock
  engine::Vector2 fingerUp;
  double fingerUpTime = 0;
  engine::Vector3 initialWorldFingerDown, runtimeWorldFingerDown;

  // The pointer on the z = 0 plane, through the main camera.
  engine::Vector3 GetMousePosition() const;

  static void Describe(engine::FieldList<InputManager>& f);

 protected:
  void OnUpdate() override;
};
