#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Resources;

// Broken skeleton data; the message names the place inside the file.
class SkeletonDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone, -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color;
  std::string attachmentName;  // setup attachment; empty: none
};

// What a slot shows: a sprite quad or a flat vector shape, already in
// triangles in the bone's space so that drawing only transforms vertices.
struct Attachment {
  std::string name;
  std::string sprite;  // empty for vector shapes
  Color color;
  std::vector<Vector2> vertices;
  std::vector<Vector2> uvs;  // one per vertex for sprites, empty for shapes
  std::vector<uint16_t> triangles;
};

// Attachments by slot and name. "default" holds what every skin shares.
class Skin {
 public:
  using SlotAttachments = std::map<std::string, Attachment, std::less<>>;

  explicit Skin(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const Attachment* Find(int slot, std::string_view attachmentName) const;
  void Add(int slot, Attachment attachment);
  const std::map<int, SlotAttachments>& Entries() const { return attachments_; }

 private:
  std::string name_;
  std::map<int, SlotAttachments> attachments_;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// A named event fired by an animation at its time, with the values the
// animation gives it (the event's defaults unless overridden).
struct Event {
  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

enum class Curve { Linear, Stepped };

// One key of a numeric timeline: rotation uses value[0], translation and
// scale value[0..1], colour all four.
struct Key {
  float time = 0;
  std::array<float, 4> value{};
  Curve curve = Curve::Linear;
};

struct BoneTimeline {
  enum class Kind { Rotate, Translate, Scale };
  int bone = 0;
  Kind kind = Kind::Rotate;
  std::vector<Key> keys;
};

struct ColorTimeline {
  int slot = 0;
  std::vector<Key> keys;
};

struct AttachmentKey {
  float time = 0;
  std::string name;  // empty: the slot shows nothing
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

class Skeleton;

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> boneTimelines;
  std::vector<ColorTimeline> colorTimelines;
  std::vector<AttachmentTimeline> attachmentTimelines;
  std::vector<Event> events;  // sorted by time

  // Poses the skeleton at a time of this animation, on top of what it holds.
  void Apply(Skeleton& skeleton, float time) const;
  // Puts back the setup values of the slot properties this animation keys.
  void ResetKeyedSlots(Skeleton& skeleton) const;
};

// Bones, slots, skins, events and animations of one skeleton, read from our
// JSON format (see assets/Skeletons/README.md). Immutable once loaded.
class SkeletonData {
 public:
  static constexpr const char* kExtension = ".skel.json";

  // Logs what is wrong (file and place) and gives nothing for broken data.
  static std::shared_ptr<SkeletonData> LoadFromFile(const std::filesystem::path& path,
                                                    std::string_view name, Resources& resources);
  // Throws SkeletonDataError naming the place of the first fault.
  static std::shared_ptr<SkeletonData> Read(const nlohmann::json& document, std::string name);
  // Data without bones or animations, for components not yet given any.
  static std::shared_ptr<const SkeletonData> Empty();

  const std::string& Name() const { return name_; }
  const std::vector<BoneData>& Bones() const { return bones_; }
  const std::vector<SlotData>& Slots() const { return slots_; }
  const std::vector<Skin>& Skins() const { return skins_; }
  const std::vector<EventData>& Events() const { return events_; }
  // In the order the file lists them.
  const std::vector<Animation>& Animations() const { return animations_; }

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Skin* DefaultSkin() const { return FindSkin("default"); }
  const EventData* FindEvent(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  friend class SkeletonDataReader;

  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<Skin> skins_;
  std::vector<EventData> events_;
  std::vector<Animation> animations_;
};

}  // namespace engine
