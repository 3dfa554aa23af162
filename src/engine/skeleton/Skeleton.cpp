/*
 * Holds one posed copy of shared skeleton data and turns its local bone values into matrices. The
 * constructor ties each bone and slot to its data entry, sets the setup pose and computes the
 * first matrices. After that, callers change local values and slot attachments, then call
 * UpdateWorldTransform, since nothing here refreshes the matrices when a local value changes. Slot
 * attachments are bare pointers into skins owned by the shared data.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// The angle of the bone's x axis after all parent transforms, from the first matrix column: a = 0
// and c = 1 gives 90 degrees. A negative scaleX turns the result by 180.
float Bone::WorldRotation() const {
  return std::atan2(c, a) * kRad2Deg;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->Bones().size());
  // These pointers stay valid because data_ shares ownership of the vectors they point into. They
  // must be set before SetToSetupPose, which reads through them.
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->Bones()[i];
  slots_.resize(data_->Slots().size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->Slots()[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  int index = data_->FindBone(name);
  return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  int index = data_->FindSlot(name);
  return index < 0 ? nullptr : &slots_[index];
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = nullptr;
  if (!name.empty()) {
    skin = data_->FindSkin(name);
    if (!skin) {
      LogWarning("Skin not found in skeleton " + data_->Name() + ": " + std::string(name));
      return false;
    }
  }
  if (skin) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = slots_[i];
      std::string_view shown;
      // With no skin before, the setup name decides, whatever the slot shows now. Otherwise the
      // pointer comparison tells an old skin's attachment from a default skin's one of the same
      // name, and the latter is left alone.
      if (!skin_) {
        shown = slot.data->attachmentName;
      } else if (slot.attachment &&
                 skin_->Find(static_cast<int>(i), slot.attachment->name) == slot.attachment) {
        shown = slot.attachment->name;
      }
      if (shown.empty()) continue;
      // A name the new skin lacks leaves the slot as it is; the old pointer still points into the
      // shared data.
      if (const Attachment* replacement = skin->Find(static_cast<int>(i), shown))
        slot.attachment = replacement;
    }
  }
  skin_ = skin;
  return true;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  if (skin_)
    if (const Attachment* found = skin_->Find(slot, name)) return found;
  const Skin* fallback = data_->DefaultSkin();
  return fallback ? fallback->Find(slot, name) : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  int index = data_->FindSlot(slotName);
  if (index < 0) {
    LogWarning("Slot not found in skeleton " + data_->Name() + ": " + std::string(slotName));
    return false;
  }
  if (attachmentName.empty()) {
    slots_[index].attachment = nullptr;
    return true;
  }
  const Attachment* attachment = GetAttachment(index, attachmentName);
  if (!attachment) {
    LogWarning("Attachment not found in skeleton " + data_->Name() + ": " + std::string(slotName) +
               "/" + std::string(attachmentName));
    return false;
  }
  slots_[index].attachment = attachment;
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) {
    bone.x = bone.data->x;
    bone.y = bone.data->y;
    bone.rotation = bone.data->rotation;
    bone.scaleX = bone.data->scaleX;
    bone.scaleY = bone.data->scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) SetSlotToSetupPose(static_cast<int>(i));
}

void Skeleton::SetSlotToSetupPose(int index) {
  // The index is not checked. The attachment is looked up through the current skin, so a skin set
  // earlier shows in the setup pose.
  Slot& slot = slots_[index];
  slot.color = slot.data->color;
  slot.attachment =
      slot.data->attachmentName.empty() ? nullptr : GetAttachment(index, slot.data->attachmentName);
}

void Skeleton::UpdateWorldTransform() {
  // Parents come before their children in the data, so one pass suffices.
  for (Bone& bone : bones_) {
    float r = bone.rotation * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Scale applies before rotation: 90 degrees with scaleX 2 and scaleY 1 gives a = 0, b = -1, c
    // = 2, d = 0.
    float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
    float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
    if (bone.data->parent < 0) {
      bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
      bone.worldX = bone.x, bone.worldY = bone.y;
      continue;
    }
    const Bone& p = bones_[bone.data->parent];
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
    // The offset runs along the parent's axes: under a parent at (10, 0) turned 90 degrees, a
    // child at x = 5 lands at (10, 5).
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
  }
}

}  // namespace engine
