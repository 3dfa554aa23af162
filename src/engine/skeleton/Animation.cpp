/*
 * Poses a skeleton from keyed timelines at a given time. Each timeline finds its last key at or
 * before that time, and bone and color timelines blend it toward the next one. Nothing is added to
 * the current pose, so applying the same time twice changes nothing more, and a later animation
 * overwrites an earlier one where both key the same thing.
 */
#include <algorithm>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {

// Index of the last key at or before time; -1 before the first key.
template <class K>
int KeyBefore(const std::vector<K>& keys, float time) {
  // Keys must be sorted by time. With keys at 0, 1 and 1, time 1 gives index 2, the last of the
  // equal ones.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const K& key) { return t < key.time; });
  return static_cast<int>(after - keys.begin()) - 1;
}

std::array<float, 4> Sample(const std::vector<Key>& keys, int index, float time) {
  const Key& key = keys[index];
  if (key.curve == Curve::Stepped || index + 1 == static_cast<int>(keys.size())) return key.value;
  const Key& next = keys[index + 1];
  float span = next.time - key.time;
  // Keys of 10 at 1 s and 20 at 3 s give 12.5 at 1.5 s, since t is 0.25.
  float t = span > 0 ? (time - key.time) / span : 1;
  std::array<float, 4> value;
  for (int i = 0; i < 4; ++i) value[i] = key.value[i] + (next.value[i] - key.value[i]) * t;
  return value;
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
  auto& bones = skeleton.Bones();
  for (const auto& timeline : boneTimelines) {
    int index = KeyBefore(timeline.keys, time);
    if (index < 0) continue;  // before the first key the bone keeps its pose
    auto v = Sample(timeline.keys, index, time);
    Bone& bone = bones[timeline.bone];
    switch (timeline.kind) {
      case BoneTimeline::Kind::Rotate:
        bone.rotation = bone.data->rotation + v[0];
        break;
      case BoneTimeline::Kind::Translate:
        bone.x = bone.data->x + v[0];
        bone.y = bone.data->y + v[1];
        break;
      case BoneTimeline::Kind::Scale:
        // Scale keys are factors where the others are offsets, so a key of 1 leaves the setup
        // scale as it is.
        bone.scaleX = bone.data->scaleX * v[0];
        bone.scaleY = bone.data->scaleY * v[1];
        break;
    }
  }
  auto& slots = skeleton.Slots();
  for (const auto& timeline : colorTimelines) {
    int index = KeyBefore(timeline.keys, time);
    Slot& slot = slots[timeline.slot];
    if (index < 0) {
      // Slots are not reset before every pose as bones are, so a loop would otherwise carry its
      // last color into the time before the first key.
      slot.color = slot.data->color;
      continue;
    }
    auto v = Sample(timeline.keys, index, time);
    slot.color = {v[0], v[1], v[2], v[3]};
  }
  for (const auto& timeline : attachmentTimelines) {
    int index = KeyBefore(timeline.keys, time);
    Slot& slot = slots[timeline.slot];
    const std::string& name = index < 0 ? slot.data->attachmentName : timeline.keys[index].name;
    slot.attachment = name.empty() ? nullptr : skeleton.GetAttachment(timeline.slot, name);
  }
}

void Animation::ResetKeyedSlots(Skeleton& skeleton) const {
  auto& slots = skeleton.Slots();
  for (const auto& timeline : colorTimelines)
    slots[timeline.slot].color = slots[timeline.slot].data->color;
  for (const auto& timeline : attachmentTimelines) {
    Slot& slot = slots[timeline.slot];
    const std::string& name = slot.data->attachmentName;
    slot.attachment = name.empty() ? nullptr : skeleton.GetAttachment(timeline.slot, name);
  }
}

}  // namespace engine
