/*
 * Builds the shop's three item grids from sprite folders and keeps the stored statuses consistent
 * with the ids in use. OnInit loads the sprites, creates an item for each, lays them out, then
 * repairs the store unless this is the first run, which goes through FirtSetUp instead. An item's
 * id is its position in its category's list, so the sprite order decides which stored status
 * belongs to which picture. After a change, SetUpItems or ReloadShop brings the items back in line
 * with the store. The rest switches tabs and opens or closes the popup behind a fade.
 */
#include "shop/ShopPopup.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "services/NativeAdHolder.h"
#include "shop/ItemInShop.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<ShopPopup> registration("ShopPopup");

using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;
using Items = std::vector<engine::Ref<ItemInShop>>;

// The whole name as a decimal integer, or nothing.
std::optional<long long> DecimalValue(const std::string& name) {
  long long value = 0;
  const char* end = name.data() + name.size();
  // from_chars must use up the whole name: "12" gives 12 and "007" gives 7, while "12a", "+3" and
  // a number too large for long long give nothing.
  auto [last, error] = std::from_chars(name.data(), end, value);
  if (name.empty() || error != std::errc{} || last != end) return std::nullopt;
  return value;
}

int CurrentID(const std::string& type) {
  // A type that is neither line nor hat is read as skin, so callers pass only the three known
  // types.
  if (type == ShopPopup::kLine) return SectionSettings::CurrentLineID();
  if (type == ShopPopup::kHat) return SectionSettings::CurrentHatID();
  return SectionSettings::CurrentSkinID();
}

void SetCurrentID(const std::string& type, int id) {
  if (type == ShopPopup::kLine) SectionSettings::SetCurrentLineID(id);
  if (type == ShopPopup::kHat) SectionSettings::SetCurrentHatID(id);
  if (type == ShopPopup::kSkin) SectionSettings::SetCurrentSkinID(id);
}

void StoreStatus(int id, const std::string& type, int value) {
  engine::Preferences& store = engine::Engine::Current()->Prefs();
  store.SetInt(ItemInShop::KeyOf(id, type), value);
  store.Save();
}

// Every item of a category that is not locked leaves use; the locked stay locked.
void SetAllNotInUse(const Items& items) {
  for (const auto& item : items) {
    if (!item) continue;
    int stored = ItemInShop::LoadItemStatus(item->itemID, item->itemType);
    // Anything else, an unknown number included, becomes unlocked. Items already unlocked are
    // skipped, which spares a save for each.
    if (stored != ItemInShop::kLocked && stored != ItemInShop::kUnlocked)
      item->SaveItemStatus(ItemInShop::kUnlocked);
  }
}
}  // namespace

void ShopPopup::Describe(engine::FieldList<ShopPopup>& f) {
  f.Field("itemTemplate", &ShopPopup::itemTemplate)
      .Field("lineTab", &ShopPopup::lineTab)
      .Field("lineParent", &ShopPopup::lineParent)
      .Field("lineSlotName", &ShopPopup::lineSlotName)
      .Field("lineAttachmentSources", &ShopPopup::lineAttachmentSources)
      .Field("hatTab", &ShopPopup::hatTab)
      .Field("hatParent", &ShopPopup::hatParent)
      .Field("hatSlotName", &ShopPopup::hatSlotName)
      .Field("hatAttachmentSources", &ShopPopup::hatAttachmentSources)
      .Field("skinTab", &ShopPopup::skinTab)
      .Field("skinParent", &ShopPopup::skinParent)
      .Field("skinSlotName", &ShopPopup::skinSlotName)
      .Field("skinAttachmentSources", &ShopPopup::skinAttachmentSources)
      .Field("btnLineTab", &ShopPopup::btnLineTab)
      .Field("btnHatTab", &ShopPopup::btnHatTab)
      .Field("btnSkinTab", &ShopPopup::btnSkinTab)
      .Field("btnNormal", &ShopPopup::btnNormal)
      .Field("btnOnClick", &ShopPopup::btnOnClick)
      .Field("colorNormal", &ShopPopup::colorNormal)
      .Field("colorOnClick", &ShopPopup::colorOnClick)
      .Field("originBtnHeight", &ShopPopup::originBtnHeight)
      .Field("onclickBtnHeight", &ShopPopup::onclickBtnHeight)
      .Field("container", &ShopPopup::container)
      .Field("itemsPerRow", &ShopPopup::itemsPerRow)
      .Field("cellSize", &ShopPopup::cellSize)
      .Field("cellSpacing", &ShopPopup::cellSpacing)
      .Field("gridPadding", &ShopPopup::gridPadding)
      .Method("OnClose", &ShopPopup::OnClose)
      .Method("OnBtnLineClick", &ShopPopup::OnBtnLineClick)
      .Method("OnBtnHatClick", &ShopPopup::OnBtnHatClick)
      .Method("OnBtnSkinClick", &ShopPopup::OnBtnSkinClick);
}

void ShopPopup::OnInit() {
  // The items come first, then the line tab is opened as the starting one.
  InstantiateItems();
  OnBtnLineClick();
}

void ShopPopup::InstantiateItems() {
  // The sprite and item lists are references to the shop's own members, so filling a Category
  // fills the shop.
  struct Category {
    const char* type;
    const char* folder;
    Sprites& sprites;
    engine::GameObject* parent;
    Items& items;
  };
  Category categories[] = {{kLine, "Item/Line", lineSprites, lineParent.get(), lines},
                           {kHat, "Item/Hat", hatSprites, hatParent.get(), hats},
                           {kSkin, "Item/Skin", skinSprites, skinParent.get(), skins}};
  for (Category& category : categories) {
    if (!LoadAllItemItems(category.folder, category.sprites)) {
      // One bad folder empties all three lists, including those already loaded, so the catalogue
      // is either complete or absent. A partial one would shift the positions that serve as ids.
      for (Category& each : categories) each.sprites.clear();
      return;
    }
    if (category.sprites.empty())
      engine::LogWarning(std::string("No sprites found in Resources/") + category.folder +
                         " folder.");
  }
  if (!itemTemplate) {
    engine::LogError("The shop has no item template; it shows no items");
    return;
  }
  for (Category& category : categories) {
    for (size_t i = 0; i < category.sprites.size(); ++i) {
      ItemInShop* item = engine::Instantiate<ItemInShop>(*itemTemplate, category.parent);
      if (!item) {
        engine::LogError("The shop's item template has no ItemInShop; it shows no items");
        return;
      }
      category.items.push_back(item);
    }
    if (category.parent) LayOut(*category.parent, category.items.size());
  }
  // Joined in the order lines, hats, skins, which is also the order GetItemsNotUnlocked returns.
  for (Category& category : categories)
    allItems.insert(allItems.end(), category.items.begin(), category.items.end());
  // Gives the items their ids and types, and so their keys. FirtSetUp relies on this, because its
  // first step writes each status under the item's key.
  SetUpItems();
  // The first run has stored nothing yet: its set-up comes next.
  if (SectionSettings::FirstOpen()) return;
  bool repaired = false;
  for (Category& category : categories)
    if (!category.items.empty()) repaired |= RepairInUse(category.items, category.type);
  // The repair writes to the store directly and not through the items, so their marks have to be
  // drawn again.
  if (repaired) ReloadShop();
}

// Sorts the sprites by the number in their names, so "10" comes after "2". Only the order counts:
// names 1, 2 and 10 become ids 0, 1 and 2. The list is left untouched on failure, as sprites are
// added only once every name has been read.
bool ShopPopup::LoadAllItemItems(std::string_view folderPath, Sprites& sprites) {
  struct Entry {
    long long value;
    std::shared_ptr<engine::Sprite> sprite;
  };
  std::vector<Entry> entries;
  for (auto& [name, sprite] : GetEngine().GetResources().LoadAll<engine::Sprite>(folderPath)) {
    std::optional<long long> value = DecimalValue(name);
    if (!value) {
      engine::LogError("The shop's catalogue is not built: Resources/" + std::string(folderPath) +
                       " holds the sprite \"" + name + "\", whose name is not a decimal integer");
      return false;
    }
    entries.push_back({*value, std::move(sprite)});
  }
  // Names with equal values, such as "1" and "01", keep the order they were loaded in.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.value < b.value; });
  for (Entry& entry : entries) sprites.push_back(std::move(entry.sprite));
  return true;
}

void ShopPopup::LayOut(engine::GameObject& parent, size_t count) {
  // At least one column, since the count is a divisor below.
  int columns = std::max(itemsPerRow, 1);
  engine::Vector2 step = cellSize + cellSpacing;
  size_t index = 0;
  for (const auto& child : parent.Children()) {
    auto* cell = child->GetComponent<engine::RectTransform>();
    if (!cell) continue;
    // Cells hang from the top centre of the parent. With 3 columns, cells of 100 by 100, spacing
    // 10 and padding 20, index 3 is row 1, column 0: x is (0 - 1) * 110 = -110 and y is -(20 + 110
    // + 50) = -180. Children without a RectTransform take no place in the grid.
    int row = static_cast<int>(index / columns), column = static_cast<int>(index % columns);
    cell->SetAnchorMin({0.5f, 1});
    cell->SetAnchorMax({0.5f, 1});
    cell->SetSizeDelta(cellSize);
    cell->SetAnchoredPosition(
        {(column - (columns - 1) / 2.0f) * step.x, -(gridPadding + row * step.y + cellSize.y / 2)});
    ++index;
  }
  if (auto* content = parent.GetComponent<engine::RectTransform>()) {
    // Rounded up, so 7 items in 3 columns need 3 rows. With the sizes above, the height is 40 +
    // 300 + 20 = 360; for no items it is the padding alone.
    int rows = static_cast<int>((count + columns - 1) / columns);
    float height = 2 * gridPadding + rows * cellSize.y + std::max(rows - 1, 0) * cellSpacing.y;
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
  }
}

// Brings a category to exactly one item in use and makes the current id name it. The statuses
// outrank the id: a lone item in use wins even if the id differs. This settles a choice cut short:
// if hat 3 was saved as in use but the id still says 1, the id becomes 3. The list must not be
// empty, because id 0 is the fallback.
bool ShopPopup::RepairInUse(const Items& items, const char* type) {
  int count = static_cast<int>(items.size());
  int current = CurrentID(type);
  std::vector<int> inUse;
  for (int id = 0; id < count; ++id)
    if (ItemInShop::LoadItemStatus(id, type) == ItemInShop::kInUse) inUse.push_back(id);
  int chosen = 0;
  std::string repair;
  if (inUse.size() == 1) {
    chosen = inUse.front();
  } else if (inUse.size() > 1) {
    // Of several in use, the one the current id names stays, otherwise the lowest. With statuses
    // 2, 1, 2 and current id 2, item 2 stays and item 0 becomes unlocked.
    bool currentInUse = std::find(inUse.begin(), inUse.end(), current) != inUse.end();
    chosen = currentInUse ? current : inUse.front();
    for (int id : inUse)
      if (id != chosen) StoreStatus(id, type, ItemInShop::kUnlocked);
    repair =
        std::to_string(inUse.size()) + " items were in use, " + std::to_string(chosen) + " stays";
  } else {
    // Reached when a choice stopped after the old item left use and before the new one entered it.
    // The current id still names the old item, now unlocked, so it goes back in use. An id that is
    // out of range or locked gives way to item 0, whatever that item's status.
    bool currentUnlocked = current >= 0 && current < count &&
                           ItemInShop::LoadItemStatus(current, type) == ItemInShop::kUnlocked;
    chosen = currentUnlocked ? current : 0;
    StoreStatus(chosen, type, ItemInShop::kInUse);
    repair = "no item was in use, " + std::to_string(chosen) + " is put in use";
  }
  if (current != chosen) {
    SetCurrentID(type, chosen);
    // StoreStatus saves its own writes, but the id set here needs a save too, and in the case of
    // one item in use nothing else has saved.
    GetEngine().Prefs().Save();
    if (!repair.empty()) repair += "; ";
    repair += "the in-use id " + std::to_string(current) + " becomes " + std::to_string(chosen);
  }
  // An empty text means nothing was written, so the caller can skip the redraw.
  if (repair.empty()) return false;
  engine::LogWarning(std::string("Shop ") + type + "s repaired: " + repair);
  return true;
}

// Locks every item, then puts the first of each category in use. The order matters, since locking
// last would undo the choice. SetUpItems then refreshes the status fields and the marks.
void ShopPopup::FirtSetUp() {
  for (const auto& item : allItems)
    if (item) item->Init();
  for (Items* items : {&lines, &hats, &skins})
    if (!items->empty() && items->front()) items->front()->SaveItemStatus(ItemInShop::kInUse);
  SetUpItems();
}

// Hands each item its position as id, with its sprite and type, and reads its status again. It
// writes nothing to the store, so it can be repeated after each purchase or choice.
void ShopPopup::SetUpItems() {
  auto setUp = [](Items& items, const Sprites& sprites, const char* type) {
    // An item without a matching sprite is left as it was.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] && i < sprites.size())
        items[i]->SetUpItem(static_cast<int>(i), sprites[i], type);
  };
  setUp(lines, lineSprites, kLine);
  setUp(hats, hatSprites, kHat);
  setUp(skins, skinSprites, kSkin);
  ReloadShop();
}

void ShopPopup::ReloadShop() {
  for (const auto& item : allItems)
    if (item) item->CheckItemStatus();
}

// Asks the store about each item at the time of the call. The pointers still belong to the shop's
// objects and should not be held beyond their life.
std::vector<ItemInShop*> ShopPopup::GetItemsNotUnlocked() const {
  std::vector<ItemInShop*> locked;
  for (const auto& item : allItems)
    if (item && item->isNotUnlocked()) locked.push_back(item.get());
  return locked;
}

void ShopPopup::SetAllLineNotInUse() {
  SetAllNotInUse(lines);
}
void ShopPopup::SetAllHatNotInUse() {
  SetAllNotInUse(hats);
}
void ShopPopup::SetAllSkinNotInUse() {
  SetAllNotInUse(skins);
}

void ShopPopup::OnBtnLineClick() {
  ShowTab(lineTab.get());
}
void ShopPopup::OnBtnHatClick() {
  ShowTab(hatTab.get());
}
void ShopPopup::OnBtnSkinClick() {
  ShowTab(skinTab.get());
}

void ShopPopup::ShowTab(engine::ScrollRect* shown) {
  // At most one tab stays active. If the wanted tab is missing, shown is null and the tabs that
  // exist are all hidden.
  for (auto* tab : {lineTab.get(), hatTab.get(), skinTab.get()})
    if (tab) tab->Owner().SetActive(tab == shown);
  // The test of shown matters when a tab is not assigned: two null pointers compare equal, and the
  // button of a missing tab would look selected.
  SetButtonOnClick(btnLineTab.get(), shown && shown == lineTab.get());
  SetButtonOnClick(btnHatTab.get(), shown && shown == hatTab.get());
  SetButtonOnClick(btnSkinTab.get(), shown && shown == skinTab.get());
  if (shown) shown->SetNormalizedPosition({0, 1});
}

// Height, sprite and label colour are set independently, so a button lacking one of these parts
// still gets the others.
void ShopPopup::SetButtonOnClick(engine::Button* button, bool click) {
  if (!button) return;
  if (auto* rect = button->GetComponent<engine::RectTransform>())
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                    click ? onclickBtnHeight : originBtnHeight);
  if (auto* image = button->GetComponent<engine::UiImage>())
    image->SetSprite(click ? btnOnClick : btnNormal);
  if (auto* label = button->Owner().GetComponentInChildren<engine::Text>())
    label->color = click ? colorOnClick : colorNormal;
}

// The opening is handed to the fade as a callback, which checks through a Ref that the shop still
// exists. Without a UIController it runs at once, with no fade.
void ShopPopup::OnOpen() {
  engine::Ref<ShopPopup> self = this;
  auto open = [self] {
    if (!self) return;
    self->Owner().SetActive(true);
    if (self->container) self->container->SetLocalPosition({});
    PlayEvents::Popup("shop", "open");
  };
  if (UIController* ui = UIController::instance.get())
    ui->StartFadeScreen(open);
  else
    open();
}

void ShopPopup::OnClose() {
  engine::Ref<ShopPopup> self = this;
  auto close = [self] {
    if (!self) return;
    self->Owner().SetActive(false);
    PlayEvents::Popup("shop", "close");
  };
  UIController* ui = UIController::instance.get();
  // With no UIController there is no fade to run and no menu ad to bring back, so closing ends
  // here.
  if (!ui) {
    close();
    return;
  }
  ui->StartFadeScreen(close);
  // Back over the main menu, its native ad shows again (opening the shop hid it).
  if (ui->menuObj && ui->menuObj->ActiveInHierarchy() && ui->nativeAdHome)
    ui->nativeAdHome->DisableAd(false);
}
