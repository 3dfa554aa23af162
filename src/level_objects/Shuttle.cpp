/*
 * Moves an object back and forth with a coroutine that runs until it is stopped. The first frame
 * turns the two offsets into positions and schedules the loop; movementRoutine then holds its
 * handle and is1to2 its direction. A line contact stops the loop, moves the end the object was
 * heading for to the contact point and starts a new loop back. StopMovementRoutine also clears the
 * handle, which is what IsMoving reads.
 */
#include "level_objects/Shuttle.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/TaskUtil.h"
#include "level_objects/Trap.h"
#include "lines/LineNode.h"

template <class Base, ShuttleClock kClock>
void Shuttle<Base, kClock>::OnFirstFrame() {
  engine::Transform& transform = this->GetTransform();
  engine::Vector3 p = transform.Position();
  // An object at x 2 with offsets -1 and 3 shuttles between x 1 and 5.
  pos1 = pos1 + p;
  pos2 = pos2 + p;
  transform.SetPosition(pos1);
  TaskUtil::Delay(
      this,
      [this] {
        movementRoutine = this->StartRoutine(MoveObjectLoop(pos1, pos2));
        is1to2 = true;
      },
      startDelay);
}

template <class Base, ShuttleClock kClock>
void Shuttle<Base, kClock>::OnUpdate() {
  GameController* game = GameController::instance.get();
  Level* level = game ? game->currentLevel.get() : nullptr;
  // Tested each frame, so a loop that a line starts after the level has finished is stopped as
  // well.
  if (level && level->isFinished() && stopWhenFinish) StopMovementRoutine();
}

template <class Base, ShuttleClock kClock>
void Shuttle<Base, kClock>::StopMovementRoutine() {
  if (!movementRoutine) return;
  this->StopRoutine(movementRoutine);
  movementRoutine = {};
}

template <class Base, ShuttleClock kClock>
void Shuttle<Base, kClock>::Flip() {
  engine::Transform& transform = this->GetTransform();
  engine::Vector3 scale = transform.LocalScale();
  transform.SetLocalScale({-scale.x, scale.y, 0});
}

template <class Base, ShuttleClock kClock>
float Shuttle<Base, kClock>::FrameDelta() const {
  // Scaled time stands still at time scale 0 and unscaled time does not. Pause makes the same
  // choice, so moves and waits share one clock.
  const engine::Time& time = this->GetEngine().GetTime();
  return kClock == ShuttleClock::Game ? time.DeltaTime() : time.UnscaledDeltaTime();
}

template <class Base, ShuttleClock kClock>
engine::detail::WaitAwaitable Shuttle<Base, kClock>::Pause(float seconds) const {
  return kClock == ShuttleClock::Game ? engine::WaitForSeconds(seconds)
                                      : engine::WaitForRealSeconds(seconds);
}

template <class Base, ShuttleClock kClock>
engine::Routine Shuttle<Base, kClock>::MoveObject(engine::Transform& objTransform,
                                                  engine::Vector3 startPos, engine::Vector3 endPos,
                                                  float speed) {
  // 4 units at speed 2 take 2 seconds, so after 0.5 seconds t is 0.25. Equal points give 0, which
  // skips the loop.
  float totalTime = engine::Vector3::Distance(startPos, endPos) / speed;
  float elapsedTime = 0;
  while (elapsedTime < totalTime) {
    float t = std::clamp(elapsedTime / totalTime, 0.0f, 1.0f);
    objTransform.SetPosition(engine::Vector3::Lerp(startPos, endPos, t));
    elapsedTime += FrameDelta();
    co_await engine::NextFrame();
  }
  // Inside the loop t stays below 1, so the exact end is set here.
  objTransform.SetPosition(endPos);
}

template <class Base, ShuttleClock kClock>
engine::Routine Shuttle<Base, kClock>::MoveObjectLoop(engine::Vector3 start, engine::Vector3 end) {
  engine::Transform& transform = this->GetTransform();
  while (true) {
    co_await MoveObject(transform, start, end, moveSpeed);
    // The pause is split so that the mirroring falls midway: a delay of 1 flips after 0.5.
    co_await Pause(delayBetweenMoves * 0.5f);
    if (flipX_WhenReturn) Flip();
    co_await Pause(delayBetweenMoves * 0.5f);
    // Changes only after the whole pause, so during the wait is1to2 still tells the leg just
    // finished, and a line touching then replaces that leg's end.
    is1to2 = !is1to2;
    co_await MoveObject(transform, end, start, moveSpeed);
    co_await Pause(delayBetweenMoves * 0.5f);
    if (flipX_WhenReturn) Flip();
    co_await Pause(delayBetweenMoves * 0.5f);
    is1to2 = !is1to2;
  }
}

template <class Base, ShuttleClock kClock>
void Shuttle<Base, kClock>::OnCollisionEnter2D(const engine::Collision2D& collision) {
  TurnBackOnLine(collision.Other());
}

template <class Base, ShuttleClock kClock>
void Shuttle<Base, kClock>::OnTriggerEnter2D(engine::Collider2D& other) {
  TurnBackOnLine(other.Owner());
}

template <class Base, ShuttleClock kClock>
void Shuttle<Base, kClock>::TurnBackOnLine(engine::GameObject& other) {
  if (!interactWithRope || !other.GetComponent<LineNode>()) return;
  OnTurnedByLine();
  // Locked so that further contacts in the next 0.2 seconds do not turn the object again.
  interactWithRope = false;
  StopMovementRoutine();
  if (flipX_WhenReturn) Flip();
  engine::Vector3 here = this->GetTransform().Position();
  // Between x 1 and 5, a touch at 3 on the way to 5 makes 3 the new pos2: the object returns to 1
  // and then shuttles between 1 and 3.
  if (is1to2) {
    is1to2 = false;
    pos2 = here;
    movementRoutine = this->StartRoutine(MoveObjectLoop(here, pos1));
  } else {
    is1to2 = true;
    pos1 = here;
    movementRoutine = this->StartRoutine(MoveObjectLoop(here, pos2));
  }
  TaskUtil::Delay(
      this, [this] { interactWithRope = true; }, kLineLockSeconds);
}

// The member bodies live in this source file, so another pair of base and clock needs its own line
// here to link.
template class Shuttle<Trap, ShuttleClock::Game>;
template class Shuttle<engine::Component, ShuttleClock::Real>;
