#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"
#include "level_objects/ShowHide.h"

// Listeners added by code, run in the order they were added.
class CollectedEvent {
 public:
  void AddListener(Callback<> listener) { listeners_.push_back(std::move(listener)); }
  void Invoke() const;

 private:
  std::vector<Callback<>> listeners_;
};

// An item the character picks up by touching it.
class CollectableItem : public engine::Component, public engine::ContactListener {
 public:
  engine::Ref<ShowHide> showHide;
  bool isCollected = false;
  // Raised at each collection.
  CollectedEvent onCollected;

  static void Describe(engine::FieldList<CollectableItem>& f);

  void Collect();
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
