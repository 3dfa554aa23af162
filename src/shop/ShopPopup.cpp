#include "shop/ShopPopup.h"

namespace {
engine::ComponentRegistration<ShopPopup> registration("ShopPopup");
}  // namespace

// The catalogue has no items yet, so nothing is locked.
std::vector<ItemInShop*> ShopPopup::GetItemsNotUnlocked() { return {}; }
