#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"

// Glides from one random point on the edge of the visible area to another,
// one move after the other.
class MoveRandomOnScreen : public engine::Component {
 public:
  // Draws before the edge-point search settles for the farthest point it drew.
  static constexpr int kMaxDraws = 32;

  bool isMoving = false;  // a move is under way
  float moveSpeed = 5;

  static void Describe(engine::FieldList<MoveRandomOnScreen>& f);

  engine::Vector2 Screen() const { return screen; }
  // A point on the edge at least half the diagonal away from the object, or
  // the farthest of kMaxDraws draws when none is.
  engine::Vector2 GetRandomPointOnEdge();

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnHide() override;

 private:
  engine::Routine MoveToRandomEdge();

  engine::Vector2 screen;
  bool measured = false;
  engine::Tween move_;
};
