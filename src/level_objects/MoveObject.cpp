/*
 * Moves an object back and forth between two points, one step per update while the game is in Play
 * and isMove is set. taget is the current goal, index the point last reached and forward the
 * direction of travel. On arrival the update first picks the next goal, then takes its step
 * towards it in the same frame.
 */
#include "level_objects/MoveObject.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"
#include "game/GameController.h"

namespace {
engine::ComponentRegistration<MoveObject> registration("MoveObject");

constexpr float kArrived = 0.0001f;

engine::Vector2 MoveTowards(engine::Vector2 from, engine::Vector2 to, float maxStep) {
  engine::Vector2 gap = to - from;
  float distance = gap.Magnitude();
  // Returning the goal itself prevents overshoot and keeps a zero distance out of the division.
  // Towards (10, 0) with a step of 2, (0, 0) gives (2, 0) and (9, 0) gives (10, 0).
  if (distance <= maxStep || distance == 0) return to;
  return from + gap * (maxStep / distance);
}
}  // namespace

void MoveObject::Describe(engine::FieldList<MoveObject>& f) {
  f.Field("pos0", &MoveObject::pos0)
      .Field("pos1", &MoveObject::pos1)
      .Field("isFacing", &MoveObject::isFacing)
      .Field("noRepeat", &MoveObject::noRepeat)
      .Field("delayStart", &MoveObject::delayStart)
      .Field("speed", &MoveObject::speed);
}

void MoveObject::OnCreate() {
  InIt();
}

void MoveObject::InIt() {
  // At creation, leaving here keeps isMove false, so OnUpdate returns before it touches the empty
  // list.
  if (!pos0 || !pos1) {
    engine::LogError("MoveObject on " + Owner().Name() + " needs both path markers");
    return;
  }
  // The positions are copied, so the path stays put even if the markers move later.
  Tagets = {pos0->Position().XY(), pos1->Position().XY()};
  taget = Tagets[1];
  GetTransform().SetPosition({Tagets[0].x, Tagets[0].y, 0});
  isMove = false;
  engine::tween::DelayedCall(delayStart, [this] { isMove = true; })
      .SetUpdate(engine::TimeMode::Game)
      .SetTarget(*this);
  forward = true;
}

void MoveObject::OnUpdate() {
  GameController* game = GameController::instance.get();
  if (!game || game->currentState != GameController::State::Play || !isMove) return;
  engine::Transform& transform = GetTransform();
  engine::Vector2 here = transform.Position().XY();
  // A goal to the right gives an x scale of -1, anything else 1. This replaces whatever scale the
  // object had.
  if (isFacing)
    transform.SetLocalScale(taget.x > here.x ? engine::Vector3{-1, 1, 1}
                                             : engine::Vector3{1, 1, 1});
  bool arrived = engine::Vector2::Distance(here, taget) < kArrived;
  int32_t last = static_cast<int32_t>(Tagets.size()) - 1;
  if (forward && arrived) {
    ++index;
    // With two points last is 1, so the first arrival raises index from 0 to 1, snaps to the end
    // point and makes point 0 the goal.
    if (index == last) {
      transform.SetPosition({Tagets[last].x, Tagets[last].y, 0});
      index = last;
      taget = Tagets[last - 1];
      if (noRepeat) isMove = false;
      forward = false;
    } else {
      taget = Tagets[index + 1];
    }
  } else if (!forward && arrived) {
    --index;
    if (index == 0) {
      transform.SetPosition({Tagets[0].x, Tagets[0].y, 0});
      index = 0;
      taget = Tagets[1];
      if (noRepeat) isMove = false;
      forward = true;
    } else {
      taget = Tagets[index - 1];
    }
  }
  // The snap above may have moved the object, so its position is read again before the step.
  here = transform.Position().XY();
  engine::Vector2 next = MoveTowards(here, taget, speed * GetEngine().GetTime().DeltaTime());
  transform.SetPosition({next.x, next.y, 0});
}
