#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"

class Level;

// The looks that the shop's in-use ids select (line styles, hat attachments,
// skin tints), and the step that puts a new choice on the level on screen.
class ItemShopManager : public engine::Component {
 public:
  static engine::Ref<ItemShopManager> instance;

  std::vector<std::shared_ptr<engine::Material>> lineMaterials;
  std::string hatSlotName;
  std::vector<std::string> hatSources;
  std::vector<engine::Color> skinColors;

  void ChangeLine();
  void ChangeHat();
  void ChangeSkin();
  Level* CurrentLevel() const;

  // The stored in-use ids, or 0 (with a warning) when an id has nothing to show:
  // a store written by another version must not index past these lists.
  int UsableLineID() const;
  int UsableHatID() const;
  int UsableSkinID() const;
  // The material, hat attachment (empty: no hat) and tint of the usable ids;
  // nothing, empty and white when the lists themselves are empty.
  std::shared_ptr<engine::Material> LineMaterial() const;
  std::string_view HatAttachment() const;
  engine::Color SkinColor() const;

  static void Describe(engine::FieldList<ItemShopManager>& f);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};
