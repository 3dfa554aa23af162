#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactListener.h"
#include "engine/resources/ComponentRegistry.h"

// Which clock a shuttle moves and pauses on.
enum class ShuttleClock { Game, Real };

// An object that shuttles between two points with a pause at each end, may
// mirror itself at each turn, and turns back where a drawn line touches it.
// The moving hazard and the moving prop are this, on their own base and clock.
template <class Base, ShuttleClock kClock>
class Shuttle : public Base, public engine::ContactListener {
 public:
  static constexpr float kLineLockSeconds = 0.2f;

  // Editor-set; the ends are offsets from the object's position until the first frame.
  engine::Vector3 pos1;
  engine::Vector3 pos2;
  float moveSpeed = 0;  // must be positive
  float delayBetweenMoves = 0;
  bool flipX_WhenReturn = false;
  bool stopWhenFinish = false;
  bool interactWithRope = false;  // also the short lock after a turn by a line

  template <class T>
  static void DescribeShuttle(engine::FieldList<T>& f) {
    f.Field("pos1", static_cast<engine::Vector3 T::*>(&Shuttle::pos1))
        .Field("pos2", static_cast<engine::Vector3 T::*>(&Shuttle::pos2))
        .Field("moveSpeed", static_cast<float T::*>(&Shuttle::moveSpeed))
        .Field("delayBetweenMoves", static_cast<float T::*>(&Shuttle::delayBetweenMoves))
        .Field("flipX_WhenReturn", static_cast<bool T::*>(&Shuttle::flipX_WhenReturn))
        .Field("stopWhenFinish", static_cast<bool T::*>(&Shuttle::stopWhenFinish))
        .Field("interactWithRope", static_cast<bool T::*>(&Shuttle::interactWithRope));
  }

  bool Is1to2() const { return is1to2; }
  bool IsMoving() const { return static_cast<bool>(movementRoutine); }

  void StopMovementRoutine();
  void Flip();

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
  // Runs when a line is about to turn the object back.
  virtual void OnTurnedByLine() {}

  engine::Routine MoveObjectLoop(engine::Vector3 start, engine::Vector3 end);
  engine::Routine MoveObject(engine::Transform& objTransform, engine::Vector3 startPos,
                             engine::Vector3 endPos, float speed);

 private:
  void TurnBackOnLine(engine::GameObject& other);
  float FrameDelta() const;
  engine::detail::WaitAwaitable Pause(float seconds) const;

  float startDelay = 0.25f;
  bool is1to2 = false;
  engine::RoutineHandle movementRoutine;
};
