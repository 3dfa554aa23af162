#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactListener.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"

// Fires one bullet when the character enters its trigger, then reloads for
// 1.5 s of game time.
class Cannons : public engine::Component, public engine::ContactListener {
 public:
  static constexpr float kReloadSeconds = 1.5f;

  std::shared_ptr<engine::Template> buletTemp;  // must carry a rigid body
  engine::Ref<engine::Transform> startPos;
  engine::Ref<engine::Transform> directionPos;
  float Speed = 0;

  static void Describe(engine::FieldList<Cannons>& f);

  void Shoot();
  bool HasShoot() const { return hasShoot; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void OnFirstFrame() override;

 private:
  bool hasShoot = false;
};
