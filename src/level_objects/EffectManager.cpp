/*
 * Plays three kinds of effect through one shared helper, which moves the parent to the requested
 * point and restarts the particle systems listed for it. Callers go through instance, which is
 * empty until OnCreate has run, so they need to test it as CollectableItem does.
 */
#include "level_objects/EffectManager.h"

engine::Ref<EffectManager> EffectManager::instance;

static engine::ComponentRegistration<EffectManager> registration("EffectManager");

void EffectManager::Describe(engine::FieldList<EffectManager>& f) {
  f.Field("hitParent", &EffectManager::hitParent)
      .Field("hitFXs", &EffectManager::hitFXs)
      .Field("boomParent", &EffectManager::boomParent)
      .Field("boomFXs", &EffectManager::boomFXs)
      .Field("collectParent", &EffectManager::collectParent)
      .Field("collectFXs", &EffectManager::collectFXs);
}

void EffectManager::OnCreate() {
  instance = this;
}

void EffectManager::PlayHitFX(engine::Vector2 pos) {
  Play(hitParent, hitFXs, pos);
}

void EffectManager::PlayBoomFX(engine::Vector2 pos) {
  Play(boomParent, boomFXs, pos);
}

void EffectManager::PlayCollectFX(engine::Vector2 pos) {
  Play(collectParent, collectFXs, pos);
}

void EffectManager::Play(const engine::Ref<engine::Transform>& parent, const Effects& effects,
                         engine::Vector2 pos) {
  // Moved first, so the effects start at the new point. Without a parent they play where they
  // stand.
  if (parent) parent->SetPosition({pos.x, pos.y, 0});
  for (const auto& effect : effects)
    if (effect) effect->Play();
}
