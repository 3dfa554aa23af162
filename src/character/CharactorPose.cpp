#include "character/CharactorPose.h"

#include "character/Charactor.h"
#include "engine/core/GameObject.h"

void CharactorPose::OnFirstFrame() {
  charactor = Owner().GetComponentInParent<Charactor>();
  rb = GetComponent<engine::Rigidbody2D>();
}

void CharactorPose::OnCollisionEnter2D(const engine::Collision2D&) {}

void CharactorPose::OnTriggerEnter2D(engine::Collider2D&) {}
