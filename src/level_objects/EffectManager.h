#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/ComponentRegistry.h"

// The scene's one player of the shared hit, explosion and collect effects:
// pre-placed objects moved to the point and replayed, never copied.
class EffectManager : public engine::Component {
 public:
  using Effects = std::vector<engine::Ref<engine::ParticleSystem>>;

  // The most recently created one.
  static engine::Ref<EffectManager> instance;

  engine::Ref<engine::Transform> hitParent;
  Effects hitFXs;
  engine::Ref<engine::Transform> boomParent;
  Effects boomFXs;
  engine::Ref<engine::Transform> collectParent;
  Effects collectFXs;

  static void Describe(engine::FieldList<EffectManager>& f);

  void PlayHitFX(engine::Vector2 pos);
  void PlayBoomFX(engine::Vector2 pos);
  void PlayCollectFX(engine::Vector2 pos);

 protected:
  void OnCreate() override;

 private:
  static void Play(const engine::Ref<engine::Transform>& parent, const Effects& effects,
                   engine::Vector2 pos);
};
