/*
 * Supplies a null pointer on each call, so callers must test it before reading any looks.
 */
#include "character/ShopLooks.h"

const ShopLooks* CurrentShopLooks() {
  return nullptr;
}
