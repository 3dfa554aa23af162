/*
 * Spawns a bullet when something tagged Player enters the trigger, and sends it along the line
 * from startPos to directionPos. Despite its name, hasShoot means loaded: it is true from the
 * first frame, cleared by a shot and set again by a delayed call.
 */
#include "level_objects/Cannons.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Instantiate.h"
#include "engine/tween/Tweening.h"

namespace {
engine::ComponentRegistration<Cannons> registration("Cannons");
}  // namespace

void Cannons::Describe(engine::FieldList<Cannons>& f) {
  f.Field("buletTemp", &Cannons::buletTemp)
      .Field("startPos", &Cannons::startPos)
      .Field("directionPos", &Cannons::directionPos)
      .Field("Speed", &Cannons::Speed);
}

void Cannons::OnFirstFrame() {
  hasShoot = true;
}

void Cannons::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.Owner().CompareTag("Player") || !hasShoot) return;
  // Cleared before the shot, so further entries do nothing until the reload ends.
  hasShoot = false;
  Shoot();
  engine::tween::DelayedCall(kReloadSeconds, [this] { hasShoot = true; })
      .SetUpdate(engine::TimeMode::Game)
      .SetTarget(*this);
}

void Cannons::Shoot() {
  if (!buletTemp || !startPos || !directionPos) return;
  engine::Vector2 direction = (directionPos->Position() - startPos->Position()).XY();
  // A gap of (3, 4) becomes (0.6, 0.8), so Speed 10 gives a velocity of (6, 8). Markers in the
  // same place have no direction, and the zero vector avoids dividing by zero.
  direction = direction.Magnitude() > 0.00001f ? direction.Normalized() : engine::Vector2{};
  engine::GameObject* bullet = engine::Instantiate(*buletTemp, &Owner());
  if (!bullet) return;
  bullet->SetActive(true);
  if (auto* body = bullet->GetComponent<engine::Rigidbody2D>())
    body->SetVelocity(direction * Speed);
}
