/*
 * Turns either kind of contact with the player into a collection: the item is marked, the shared
 * effect and sound play, listeners are told, and the item's own switch runs. isCollected must be
 * set before the listeners run, because CollectableItems reads it from inside its listener.
 */
#include "level_objects/CollectableItem.h"

#include "audio/SoundManager.h"
#include "engine/physics/Collider2D.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "level_objects/EffectManager.h"

static engine::ComponentRegistration<CollectableItem> registration("CollectableItem");

void CollectedEvent::Invoke() const {
  // Adding to the vector during the loop could reallocate it and break the iteration. With the
  // copy, a listener added meanwhile first runs at the next Invoke.
  auto listeners = listeners_;  // a listener may add another
  for (const auto& listener : listeners) listener();
}

void CollectableItem::Describe(engine::FieldList<CollectableItem>& f) {
  f.Field("showHide", &CollectableItem::showHide);
}

void CollectableItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.collider && collision.collider->Owner().CompareTag("Player")) Collect();
}

void CollectableItem::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.Owner().CompareTag("Player")) Collect();
}

void CollectableItem::Collect() {
  Level* level = GameController::instance ? GameController::instance->currentLevel.get() : nullptr;
  // Once the level is finished, a touch changes nothing and raises no event.
  if (level && level->isFinished()) return;
  isCollected = true;
  engine::Vector3 pos = GetTransform().Position();
  if (EffectManager::instance) EffectManager::instance->PlayCollectFX({pos.x, pos.y});
  if (SoundManager::instance)
    SoundManager::instance->PlayAudioClip(SoundManager::instance->collectItem);
  onCollected.Invoke();
  if (showHide) showHide->ShowHideObjs([] {});
}
