#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"

class Charactor;
class Level;

// On every body part: routes the part's contacts to the goal, the hazards,
// the lines and the slow zones.
class CharactorPose : public engine::Component, public engine::ContactListener {
 public:
  engine::Ref<Charactor> charactor;
  engine::Ref<engine::Rigidbody2D> rb;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void OnFirstFrame() override;
};
