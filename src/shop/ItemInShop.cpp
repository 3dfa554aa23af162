/*
 * Runs one shop item from its stored status: draws it, answers taps and puts the item in use.
 * SetUpItem gives the item its id and type, which together form its preference key, so it must
 * come before whatever reads or writes the status. A tap on an unlocked item goes straight to
 * SetUsingItem, while a locked one first asks for a rewarded ad and then goes through BuyThisItem.
 * SetUsingItem changes the store and the current id, then has ItemShopManager update the level,
 * and the shop redraws its items from the store.
 */
#include "shop/ItemInShop.h"

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/SectionSettings.h"
#include "services/Bridge.h"
#include "shop/ItemShopManager.h"
#include "shop/ShopPopup.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<ItemInShop> registration("ItemInShop");

engine::Preferences& Store() {
  return engine::Engine::Current()->Prefs();
}

// Null while there is no UIController or it has no shop; callers then skip the redraw.
ShopPopup* Shop() {
  UIController* ui = UIController::instance.get();
  return ui ? ui->shopPopup.get() : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void ItemInShop::Describe(engine::FieldList<ItemInShop>& f) {
  f.Field("itemImg", &ItemInShop::itemImg)
      .Field("choosingBG", &ItemInShop::choosingBG)
      .Field("choosingFr", &ItemInShop::choosingFr)
      .Field("unlockIcon", &ItemInShop::unlockIcon)
      .Field("lockIcon", &ItemInShop::lockIcon)
      .Method("OnclickItemInShop", &ItemInShop::OnclickItemInShop);
}

void ItemInShop::SetItemSpr(std::shared_ptr<engine::Sprite> sprite) {
  itemSpr_ = std::move(sprite);
  if (itemImg) itemImg->SetSprite(itemSpr_);
}

std::string ItemInShop::KeyOf(int itemId, const std::string& itemType) {
  return "ShopItem_" + itemType + "_" + std::to_string(itemId);
}

void ItemInShop::SetUpItem(int id, std::shared_ptr<engine::Sprite> spr, const std::string& type) {
  // Id and type are set before the status is read and the object renamed, as both use the key made
  // from them.
  itemID = id;
  SetItemSpr(std::move(spr));
  itemType = type;
  status = LoadItemStatus(itemID, itemType);
  Owner().SetName(GetName());  // each copy findable by its key
}

void ItemInShop::Init() {
  // Writes under the present key, so SetUpItem must have run: a fresh item has id 0 and no type,
  // and its key would be "ShopItem__0".
  SaveItemStatus(kLocked);
}

void ItemInShop::SaveItemStatus(int value) {
  Store().SetInt(GetName(), value);
  Store().Save();
}

int ItemInShop::LoadItemStatus(int itemId, const std::string& itemType) {
  // A key that was never written reads as locked.
  return Store().GetInt(KeyOf(itemId, itemType), kLocked);
}

void ItemInShop::CheckItemStatus() {
  // Reads the store and not the status field, which goes stale when a status is saved after
  // set-up.
  switch (LoadItemStatus(itemID, itemType)) {
    case kLocked:
      SetLock();
      break;
    case kUnlocked:
      SetUnlock();
      break;
    case kInUse:
      SetChoosing();
      break;
    default:
      break;  // a value no version writes keeps the look it has
  }
}

void ItemInShop::SetLock() {
  SetShown(choosingBG, false);
  SetShown(choosingFr, false);
  SetShown(unlockIcon, false);
  SetShown(lockIcon, true);
}

// An unlocked item that is not in use shows none of the four marks; unlockIcon belongs to the
// in-use look.
void ItemInShop::SetUnlock() {
  SetShown(choosingBG, false);
  SetShown(choosingFr, false);
  SetShown(unlockIcon, false);
  SetShown(lockIcon, false);
}

void ItemInShop::SetChoosing() {
  SetShown(choosingBG, true);
  SetShown(choosingFr, true);
  SetShown(unlockIcon, true);
  SetShown(lockIcon, false);
}

void ItemInShop::OnclickItemInShop() {
  // A tap on the item already in use changes nothing and only plays the sound.
  switch (LoadItemStatus(itemID, itemType)) {
    case kUnlocked:
      SetUsingItem();
      if (ShopPopup* shop = Shop()) shop->SetUpItems();
      break;
    case kLocked: {
      // The ad's answer can come after this item is gone, so the callback holds a Ref and checks
      // it instead of using this.
      engine::Ref<ItemInShop> self = this;
      if (Bridge* bridge = Bridge::Instance())
        bridge->ShowRewardedAd([self] {
          if (!self) return;
          self->BuyThisItem();
          UIController* ui = UIController::instance.get();
          // Refreshes the offer only if the item it presents is the one just won.
          if (ui && ui->currentItem.get() == self.get()) ui->SetUpNewUnlockItem();
        });
      break;
    }
    default:
      break;
  }
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayAudioClip(sound->itemButton);
}

void ItemInShop::BuyThisItem() {
  // Stored as unlocked before it goes in use, so an interruption between the two steps keeps the
  // purchase.
  SaveItemStatus(kUnlocked);
  SetUsingItem();
  if (ShopPopup* shop = Shop()) shop->SetUpItems();
}

// The order of the writes matters for a crash in between: the others leave
// use before this one enters it, so the store never holds two in use, and the
// repair at the next start (ShopPopup) settles the in-use id.
void ItemInShop::SetUsingItem() {
  ShopPopup* shop = Shop();
  ItemShopManager* looks = ItemShopManager::instance.get();
  // The three branches take the same steps. When hat 3 replaces hat 1, ShopItem_hat_1 goes from 2
  // to 1, ShopItem_hat_3 becomes 2, the current hat id becomes 3, and only then is the look
  // changed, because ItemShopManager picks looks by that id.
  if (itemType == ShopPopup::kLine) {
    if (shop) shop->SetAllLineNotInUse();
    SaveItemStatus(kInUse);
    SectionSettings::SetCurrentLineID(itemID);
    // SaveItemStatus has already saved, but before the current id was set; this save covers the
    // id.
    Store().Save();
    if (looks) looks->ChangeLine();
  } else if (itemType == ShopPopup::kHat) {
    if (shop) shop->SetAllHatNotInUse();
    SaveItemStatus(kInUse);
    SectionSettings::SetCurrentHatID(itemID);
    Store().Save();
    if (looks) looks->ChangeHat();
  } else if (itemType == ShopPopup::kSkin) {
    if (shop) shop->SetAllSkinNotInUse();
    SaveItemStatus(kInUse);
    SectionSettings::SetCurrentSkinID(itemID);
    Store().Save();
    if (looks) looks->ChangeSkin();
  }
}
