#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

class ItemInShop;

// The cosmetics shop. Only its opening and closing exist yet; the catalogue is
// not built.
class ShopPopup : public engine::Component {
 public:
  engine::Ref<engine::Transform> container;

  // The shop's items whose stored status is locked, in catalogue order.
  static std::vector<ItemInShop*> GetItemsNotUnlocked();

  void InstantiateItems();
  void OnBtnLineClick();
  void FirtSetUp();
  void OnOpen();
  void OnClose();

  static void Describe(engine::FieldList<ShopPopup>& f);
};
