/*
 * Listens to each item of the set and, at every collection, checks the whole set again before
 * running the switch.
 */
#include "level_objects/CollectableItems.h"

static engine::ComponentRegistration<CollectableItems> registration("CollectableItems");

void CollectableItems::Describe(engine::FieldList<CollectableItems>& f) {
  f.Field("collectableItems", &CollectableItems::collectableItems)
      .Field("showHide", &CollectableItems::showHide);
}

void CollectableItems::OnFirstFrame() {
  // Items may outlive this group; the reference lets their callbacks do nothing once it is gone.
  engine::Ref<CollectableItems> self(this);
  for (const auto& item : collectableItems)
    if (item)
      item->onCollected.AddListener([self] {
        if (self) self->CheckAllItemsCollected();
      });
}

void CollectableItems::CheckAllItemsCollected() {
  // Empty slots don't hold the set back.
  for (const auto& item : collectableItems)
    if (item && !item->isCollected) return;
  if (showHide) showHide->ShowHideObjs([] {});
}
