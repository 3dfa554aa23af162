/*
 * Pairs asset fields with slots purely by visiting order: the third field Release meets fills slot
 * 2, and Bind reads slot 2 for its third. Components or children added in between would shift
 * names onto the wrong fields.
 */
#include "engine/resources/AssetWalk.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void AssetWalk::Release(GameObject& root, Resources& resources, std::vector<AssetSlot>& slots) {
  slots.clear();
  AssetWalk(resources, slots, true, {}).Walk(root);
}

void AssetWalk::Bind(GameObject& copy, Resources& resources, std::vector<AssetSlot>& slots,
                     std::string_view wantedBy) {
  // No slots means the released tree had no asset fields.
  if (slots.empty()) return;
  AssetWalk(resources, slots, false, wantedBy).Walk(copy);
}

void AssetWalk::Walk(GameObject& object) {
  for (const auto& component : object.Components()) {
    const ComponentType* type = component->Type();
    if (!type) continue;
    for (const FieldInfo& field : type->fields)
      if (field.assets) field.assets(*component, *this);
  }
  for (const auto& child : object.Children()) Walk(*child);
}

}  // namespace engine
