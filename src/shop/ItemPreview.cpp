/*
 * Shows one shop item on a preview skeleton: its type picks the slot and the list of attachments,
 * its id picks the entry, and the other slots are emptied.
 */
#include "shop/ItemPreview.h"

#include "engine/core/Log.h"
#include "shop/ItemInShop.h"
#include "shop/ShopPopup.h"

void ShowItemPreview(engine::Skeleton& skeleton, const ItemInShop& item,
                     const ItemPreviewSlots& slots) {
  std::string_view shown;
  const std::vector<std::string>* sources = nullptr;
  if (item.itemType == ShopPopup::kLine) {
    shown = slots.line;
    sources = &slots.lineSources;
  } else if (item.itemType == ShopPopup::kHat) {
    shown = slots.hat;
    sources = &slots.hatSources;
  } else if (item.itemType == ShopPopup::kSkin) {
    shown = slots.skin;
    sources = &slots.skinSources;
  } else {
    return;
  }
  for (std::string_view slot : {slots.line, slots.hat, slots.skin})
    if (slot != shown) skeleton.ClearAttachment(slot);
  int k = item.itemID;
  // With 3 sources, ids 1 to 3 pass and take entries 0 to 2; 0 and 4 are refused. The lower bound
  // is tested first, so a negative id never reaches the cast.
  if (k < 1 || static_cast<size_t>(k) > sources->size()) {
    engine::LogError("No preview of " + item.GetName() + " in slot \"" + std::string(shown) + "\"");
    skeleton.ClearAttachment(shown);
    return;
  }
  skeleton.SetAttachment(shown, (*sources)[k - 1]);
}
