#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Skeleton.h"

class ItemInShop;

// The three slots of a preview skeleton, one per category, and the names of
// their attachments: entry k - 1 belongs to the item with id k (item 0 of a
// category is the default and never offered).
struct ItemPreviewSlots {
  std::string_view line, hat, skin;
  const std::vector<std::string>& lineSources;
  const std::vector<std::string>& hatSources;
  const std::vector<std::string>& skinSources;
};

// Puts the item's attachment into its category's slot and empties the other
// two. An item of another type leaves the skeleton as it is; an id without an
// attachment empties its slot too, with an error.
void ShowItemPreview(engine::Skeleton& skeleton, const ItemInShop& item,
                     const ItemPreviewSlots& slots);
