#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

class ItemInShop;

// The cosmetics shop: builds one item per sprite of the folders "Item/Line",
// "Item/Hat" and "Item/Skin" at every start, shows them in three scrolling
// tabs, and keeps their looks in step with the stored statuses.
class ShopPopup : public engine::Component {
 public:
  static constexpr const char* kLine = "line";
  static constexpr const char* kHat = "hat";
  static constexpr const char* kSkin = "skin";

  std::shared_ptr<engine::Template> itemTemplate;
  std::vector<engine::Ref<ItemInShop>> allItems;

  engine::Ref<engine::ScrollRect> lineTab;
  engine::Ref<engine::GameObject> lineParent;
  std::vector<engine::Ref<ItemInShop>> lines;
  std::vector<std::shared_ptr<engine::Sprite>> lineSprites;
  std::string lineSlotName;
  std::vector<std::string> lineAttachmentSources;

  engine::Ref<engine::ScrollRect> hatTab;
  engine::Ref<engine::GameObject> hatParent;
  std::vector<engine::Ref<ItemInShop>> hats;
  std::vector<std::shared_ptr<engine::Sprite>> hatSprites;
  std::string hatSlotName;
  std::vector<std::string> hatAttachmentSources;

  engine::Ref<engine::ScrollRect> skinTab;
  engine::Ref<engine::GameObject> skinParent;
  std::vector<engine::Ref<ItemInShop>> skins;
  std::vector<std::shared_ptr<engine::Sprite>> skinSprites;
  std::string skinSlotName;
  std::vector<std::string> skinAttachmentSources;

  engine::Ref<engine::Button> btnLineTab, btnHatTab, btnSkinTab;
  std::shared_ptr<engine::Sprite> btnNormal, btnOnClick;
  engine::Color colorNormal, colorOnClick;
  float originBtnHeight = 0, onclickBtnHeight = 0;
  engine::Ref<engine::Transform> container;

  // The grid the item copies are laid out in, top down, inside each parent.
  int itemsPerRow = 3;
  engine::Vector2 cellSize{240, 240};
  engine::Vector2 cellSpacing{24, 24};
  float gridPadding = 24;

  void OnInit();
  void FirtSetUp();
  void SetUpItems();
  // The locked items, lines then hats then skins, each in id order.
  std::vector<ItemInShop*> GetItemsNotUnlocked() const;
  void ReloadShop();
  void SetAllLineNotInUse();
  void SetAllHatNotInUse();
  void SetAllSkinNotInUse();
  void OnOpen();
  void OnClose();
  void OnBtnLineClick();
  void OnBtnHatClick();
  void OnBtnSkinClick();
  void InstantiateItems();

  static void Describe(engine::FieldList<ShopPopup>& f);

 private:
  // False, after an error naming the folder and the sprite, when a sprite's
  // name is not a decimal integer.
  bool LoadAllItemItems(std::string_view folderPath,
                        std::vector<std::shared_ptr<engine::Sprite>>& sprites);
  void SetButtonOnClick(engine::Button* button, bool click);
  void ShowTab(engine::ScrollRect* shown);
  void LayOut(engine::GameObject& parent, size_t count);
  // Settles what a crash in the middle of a change can leave: no item or two
  // items in use in a category, or an in-use id that is not the one in use.
  // True when it changed the store.
  bool RepairInUse(const std::vector<engine::Ref<ItemInShop>>& items, const char* type);
};
