#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UiImage.h"

// One cosmetic of the shop: a line style, a hat or a skin. Its status lives in
// the preference store under its own key (0 locked, 1 unlocked, 2 in use); the
// store is the source of truth and every decision re-reads it.
class ItemInShop : public engine::Component {
 public:
  static constexpr int kLocked = 0;
  static constexpr int kUnlocked = 1;
  static constexpr int kInUse = 2;

  int itemID = 0;
  std::string itemType;
  int status = 0;  // as read at set-up
  engine::Ref<engine::UiImage> itemImg;
  engine::Ref<engine::GameObject> choosingBG, choosingFr, unlockIcon, lockIcon;

  const std::shared_ptr<engine::Sprite>& itemSpr() const { return itemSpr_; }
  void SetItemSpr(std::shared_ptr<engine::Sprite> sprite);

  // The preference key of an item: "ShopItem_hat_3".
  static std::string KeyOf(int itemId, const std::string& itemType);
  std::string GetName() const { return KeyOf(itemID, itemType); }
  void SetUpItem(int id, std::shared_ptr<engine::Sprite> spr, const std::string& type);
  void Init();
  int GetItemID() const { return itemID; }
  const std::string& GetItemType() const { return itemType; }
  // Stores the status and saves the store at once.
  void SaveItemStatus(int value);
  static int LoadItemStatus(int itemId, const std::string& itemType);
  void CheckItemStatus();
  void OnclickItemInShop();
  // Unlocks the item and puts it in use (a won offer or a rewarded tap).
  void BuyThisItem();
  bool isUnlocked() const { return LoadItemStatus(itemID, itemType) != kLocked; }
  bool isNotUnlocked() const { return LoadItemStatus(itemID, itemType) == kLocked; }

  static void Describe(engine::FieldList<ItemInShop>& f);

 private:
  void SetLock();
  void SetUnlock();
  void SetChoosing();
  void SetUsingItem();

  std::shared_ptr<engine::Sprite> itemSpr_;
};
