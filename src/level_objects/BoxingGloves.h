#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

// A glove that idles until the character comes near, then punches with its
// punch collider switched on for good. It keeps animating in frozen time.
class BoxingGloves : public engine::Component, public engine::ContactListener {
 public:
  engine::Ref<engine::SkeletonAnimation> anim;
  std::string idldeAnim;
  std::string punchAnim;
  engine::Ref<engine::Collider2D> animCollider;

  static void Describe(engine::FieldList<BoxingGloves>& f);

  // Plays the animation once on track 0 unless it is the one playing.
  void PlayAnim(std::string_view animName);

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void Punch();
};
