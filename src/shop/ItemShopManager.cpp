/*
 * Turns the in-use ids from SectionSettings into a material, a hat attachment and a tint, and
 * tells the current level to refresh when a choice changes. The ids are checked against the lists
 * at each read, without correcting the store.
 */
#include "shop/ItemShopManager.h"

#include "engine/core/Log.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/SectionSettings.h"
#include "lines/Line.h"

engine::Ref<ItemShopManager> ItemShopManager::instance;

namespace {
engine::ComponentRegistration<ItemShopManager> registration("ItemShopManager");

int Usable(int id, size_t count, const char* what) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (id >= 0 && static_cast<size_t>(id) < count) return id;
  engine::LogWarning("The stored " + std::string(what) + " id " + std::to_string(id) +
                     " is not in the shop; " + what + " 0 is used");
  return 0;
}
}  // namespace

void ItemShopManager::Describe(engine::FieldList<ItemShopManager>& f) {
  f.Field("lineMaterials", &ItemShopManager::lineMaterials)
      .Field("hatSlotName", &ItemShopManager::hatSlotName)
      .Field("hatSources", &ItemShopManager::hatSources)
      .Field("skinColors", &ItemShopManager::skinColors);
}

void ItemShopManager::OnCreate() {
  instance = this;
}

void ItemShopManager::OnDestroy() {
  // Cleared only if it still points here, so that destroying an old manager doesn't drop a newer
  // one.
  if (instance.get() == this) instance = nullptr;
}

Level* ItemShopManager::CurrentLevel() const {
  GameController* game = GameController::instance.get();
  return game ? game->currentLevel.get() : nullptr;
}

void ItemShopManager::ChangeLine() {
  Level* level = CurrentLevel();
  // Without a level there is nothing to refresh.
  if (!level) return;
  for (const auto& line : level->lines)
    if (line) line->ChangeMaterial();
}

void ItemShopManager::ChangeHat() {
  if (Level* level = CurrentLevel()) level->ChangeMainCharactorHat();
}

void ItemShopManager::ChangeSkin() {
  if (Level* level = CurrentLevel()) level->ChangeMainCharactorSkin();
}

int ItemShopManager::UsableLineID() const {
  return Usable(SectionSettings::CurrentLineID(), lineMaterials.size(), "line");
}

int ItemShopManager::UsableHatID() const {
  // Hat 0 means no hat and has no entry, so 3 sources allow ids 0 to 3, and hat 3 takes entry 2.
  return Usable(SectionSettings::CurrentHatID(), hatSources.size() + 1, "hat");
}

int ItemShopManager::UsableSkinID() const {
  return Usable(SectionSettings::CurrentSkinID(), skinColors.size(), "skin");
}

std::shared_ptr<engine::Material> ItemShopManager::LineMaterial() const {
  // Needed because Usable answers 0 even for an empty list, where index 0 is out of range.
  if (lineMaterials.empty()) return nullptr;
  return lineMaterials[UsableLineID()];
}

std::string_view ItemShopManager::HatAttachment() const {
  int hat = UsableHatID();
  // The view points into hatSources and is valid only while that list is unchanged.
  return hat == 0 ? std::string_view{} : std::string_view{hatSources[hat - 1]};
}

engine::Color ItemShopManager::SkinColor() const {
  if (skinColors.empty()) return {1, 1, 1, 1};
  return skinColors[UsableSkinID()];
}
