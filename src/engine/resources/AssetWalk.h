#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

class GameObject;

// One asset field of a parsed template: the asset's name, and the asset itself
// while anything else keeps it loaded (a weak pointer, so that it does not).
struct AssetSlot {
  std::string name;  // empty: the field stays as the tree has it
  std::weak_ptr<void> loaded;
};

// Walks the asset fields of an object tree in a fixed order (objects depth
// first, then components and fields in order), so that a parsed template can
// hold its assets by name and every copy of it gets them back. A parsed tree
// that held its assets would keep every sprite, sound and skeleton of every
// level loaded once; by name, UnloadUnusedAssets frees what no live copy uses.
class AssetWalk {
 public:
  // Empties the fields holding assets that Resources may unload, keeping their names.
  static void Release(GameObject& root, Resources& resources, std::vector<AssetSlot>& slots);
  // Fills the fields of a copy of a released tree; a missing asset is named with wantedBy.
  static void Bind(GameObject& copy, Resources& resources, std::vector<AssetSlot>& slots,
                   std::string_view wantedBy);

  template <class A>
  void Visit(std::shared_ptr<A>& asset) {
    if (releasing_) {
      const std::string* name = asset ? resources_.UnloadableName(asset.get()) : nullptr;
      slots_.push_back({name ? *name : std::string(), {}});
      if (name) asset.reset();
      return;
    }
    if (next_ >= slots_.size()) return;  // not a copy of the released tree
    AssetSlot& slot = slots_[next_++];
    if (slot.name.empty()) return;
    std::shared_ptr<void> loaded = slot.loaded.lock();
    if (!loaded) {
      loaded = resources_.Load<A>(slot.name, wantedBy_);
      slot.loaded = loaded;
    }
    asset = std::static_pointer_cast<A>(loaded);
  }

 private:
  AssetWalk(Resources& resources, std::vector<AssetSlot>& slots, bool releasing,
            std::string_view wantedBy)
      : resources_(resources), slots_(slots), releasing_(releasing), wantedBy_(wantedBy) {}
  void Walk(GameObject& object);

  Resources& resources_;
  std::vector<AssetSlot>& slots_;
  bool releasing_;
  std::string_view wantedBy_;
  size_t next_ = 0;
};

}  // namespace engine
