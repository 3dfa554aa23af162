#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

class ItemInShop;

// The cosmetics shop.
class ShopPopup : public engine::Component {
 public:
  // The shop's items whose stored status is locked, in catalogue order.
  static std::vector<ItemInShop*> GetItemsNotUnlocked();
};
