/*
 * Measures the camera's view once, then keeps gliding the object to random points on the edge of a
 * rectangle of that size around the origin. isMoving ties the parts together: OnUpdate sets it and
 * starts one routine, and the routine clears it when the move is complete, so the next update
 * starts another. Until the view is measured, nothing moves.
 */
#include "level_objects/MoveRandomOnScreen.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweening.h"

namespace {
engine::ComponentRegistration<MoveRandomOnScreen> registration("MoveRandomOnScreen");
}  // namespace

void MoveRandomOnScreen::Describe(engine::FieldList<MoveRandomOnScreen>& f) {
  f.Field("isMoving", &MoveRandomOnScreen::isMoving)
      .Field("moveSpeed", &MoveRandomOnScreen::moveSpeed);
}

void MoveRandomOnScreen::OnFirstFrame() {
  engine::Engine& engine = GetEngine();
  const engine::Camera* camera = engine::Camera::Main(engine);
  if (!camera || engine.ScreenHeight() <= 0) {
    engine::LogWarning("MoveRandomOnScreen: no main camera to measure the screen");
    return;
  }
  // The orthographic size is half the view's height: size 5 on a 1920 by 1080 screen gives h = 10
  // and w of about 17.8.
  float h = 2 * camera->OrthographicSize();
  float w =
      h * static_cast<float>(engine.ScreenWidth()) / static_cast<float>(engine.ScreenHeight());
  screen = {w, h};
  measured = true;
}

void MoveRandomOnScreen::OnUpdate() {
  if (!measured || isMoving) return;
  isMoving = true;
  StartRoutine(MoveToRandomEdge());
}

// Hiding stops the routine that waits for the move: drop the move too, so the
// next show starts a fresh one from wherever the object stands.
void MoveRandomOnScreen::OnHide() {
  move_.Kill();
  isMoving = false;
}

engine::Vector2 MoveRandomOnScreen::GetRandomPointOnEdge() {
  engine::Random& random = GetEngine().GetRandom();
  float halfW = screen.x * 0.5f, halfH = screen.y * 0.5f;
  // Half the diagonal is the shortest move wanted: a 16 by 12 view has a diagonal of 20, so points
  // nearer than 10 are drawn again.
  float minDistance = std::sqrt(screen.x * screen.x + screen.y * screen.y) * 0.5f;
  engine::Vector2 here = GetTransform().Position().XY();
  engine::Vector2 best;
  // Lower than any real distance, so the first rejected draw becomes the best so far.
  float bestDistance = -1;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    engine::Vector2 p;
    switch (random.Range(0, 4)) {
      case 0:
        p = {random.Range(-halfW, halfW), halfH};
        break;
      case 1:
        p = {random.Range(-halfW, halfW), -halfH};
        break;
      case 2:
        p = {-halfW, random.Range(-halfH, halfH)};
        break;
      default:
        p = {halfW, random.Range(-halfH, halfH)};
        break;
    }
    float distance = engine::Vector2::Distance(here, p);
    if (distance >= minDistance) return p;
    if (distance > bestDistance) {
      best = p;
      bestDistance = distance;
    }
  }
  // From the centre only the corners are far enough, so all draws can fail. The farthest point
  // tried is used then, which keeps the loop bounded.
  return best;
}

engine::Routine MoveRandomOnScreen::MoveToRandomEdge() {
  engine::Vector2 p = GetRandomPointOnEdge();
  // The time follows from the distance, so moveSpeed is the average speed: 12 units at speed 3
  // take 4 s, slower at both ends because of the easing.
  float d = engine::Vector2::Distance(GetTransform().Position().XY(), p) / moveSpeed;
  // Kept in a member so that OnHide can kill the move while the routine waits on it.
  move_ = engine::tween::Move(GetTransform(), {p.x, p.y, 0}, d).SetEase(engine::Ease::InOutSine);
  co_await engine::WaitForCompletion(move_);
  isMoving = false;
}
