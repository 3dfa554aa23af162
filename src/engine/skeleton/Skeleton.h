#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// A bone's pose: local values from the setup pose and animations, world
// values (a 2x3 matrix in skeleton space) from UpdateWorldTransform.
struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  Vector2 LocalToWorld(Vector2 p) const {
    return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
  }
  float WorldRotation() const;
};

struct Slot {
  const SlotData* data = nullptr;
  Color color;
  const Attachment* attachment = nullptr;
};

// One posed instance of skeleton data.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  // In draw order (the data's order), back to front.
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }

  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  int FindSlotIndex(std::string_view name) const { return data_->FindSlot(name); }

  // Tints every slot.
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  const Skin* GetSkin() const { return skin_; }
  // Switches skins; slots that showed an attachment of the old skin (or, with no
  // skin before, their setup attachment) show the new skin's one of that name.
  // An empty name removes the skin. An unknown name logs and changes nothing.
  bool SetSkin(std::string_view name);
  // The skin's attachment for a slot, else the default skin's.
  const Attachment* GetAttachment(int slot, std::string_view name) const;
  // An empty name clears the slot; an unknown slot or attachment logs and changes nothing.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
  bool ClearAttachment(std::string_view slotName) { return SetAttachment(slotName, {}); }

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void SetSlotToSetupPose(int slot);
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
  Color color_;
};

}  // namespace engine
