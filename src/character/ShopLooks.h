#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

// The shop's cosmetics as the character wears them: skin tints by skin id, the
// avatar's hat slot and hat attachment names by hat id - 1. They belong to the
// shop's catalogue, which is not in the game yet; until it is, there is nothing
// to read and the character keeps the look its template gives it.
struct ShopLooks {
  std::vector<engine::Color> skinColors;
  std::string hatSlotName;
  std::vector<std::string> hatSources;
};

// The shop's looks, or nothing while no catalogue is loaded.
const ShopLooks* CurrentShopLooks();
