#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "level_objects/CollectableItem.h"
#include "level_objects/ShowHide.h"

// A set of items whose switch runs once every member is collected, and again
// at each later collection.
class CollectableItems : public engine::Component {
 public:
  std::vector<engine::Ref<CollectableItem>> collectableItems;
  engine::Ref<ShowHide> showHide;

  static void Describe(engine::FieldList<CollectableItems>& f);

  void CheckAllItemsCollected();

 protected:
  void OnFirstFrame() override;
};
