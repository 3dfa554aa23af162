#pragma once

#include "engine/core/Math.h"

namespace engine {

// Components that take presses on the graphics of their object or below it.
// Positions are screen pixels, y up.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(Vector2 screen) = 0;
  virtual void OnPointerUp(Vector2 screen) = 0;
  // A release over the element that took the press, without a drag elsewhere.
  virtual void OnPointerClick(Vector2 screen) = 0;
};

// Components that follow a drag that started on or below them.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(Vector2 screen) = 0;
  virtual void OnDrag(Vector2 screen) = 0;
  virtual void OnEndDrag(Vector2 screen) = 0;
};

}  // namespace engine
