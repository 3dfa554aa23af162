#include "shop/ItemInShop.h"

namespace {
engine::ComponentRegistration<ItemInShop> registration("ItemInShop");
}  // namespace
