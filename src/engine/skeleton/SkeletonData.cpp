/*
 * Looks up parts of skeleton data by name and loads the data from a file. Bones and slots are
 * found as indices, which link the parts to each other, while skins, events and animations are
 * found as pointers into the data. Loading parses the JSON, hands it to Read and turns failures of
 * either step into a logged error and a null result.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/resources/JsonFile.h"
#include "engine/resources/Resources.h"

namespace engine {

// Looks in this skin alone; falling back to the default skin is left to Skeleton::GetAttachment.
const Attachment* Skin::Find(int slot, std::string_view attachmentName) const {
  auto inSlot = attachments_.find(slot);
  if (inSlot == attachments_.end()) return nullptr;
  auto found = inSlot->second.find(attachmentName);
  return found == inSlot->second.end() ? nullptr : &found->second;
}

void Skin::Add(int slot, Attachment attachment) {
  // The name is copied first because it serves as the key and also stays inside the attachment. A
  // second attachment of that name in the slot replaces the first.
  std::string name = attachment.name;
  attachments_[slot].insert_or_assign(std::move(name), std::move(attachment));
}

template <class T>
static int IndexByName(const std::vector<T>& items, std::string_view name) {
  // A linear search that returns the first match, or -1.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindBone(std::string_view name) const {
  return IndexByName(bones_, name);
}

int SkeletonData::FindSlot(std::string_view name) const {
  return IndexByName(slots_, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& skin : skins_)
    if (skin.Name() == name) return &skin;
  return nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
  int index = IndexByName(events_, name);
  return index < 0 ? nullptr : &events_[index];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  int index = IndexByName(animations_, name);
  return index < 0 ? nullptr : &animations_[index];
}

std::shared_ptr<const SkeletonData> SkeletonData::Empty() {
  // Created on the first call and shared by all callers, so they get the same pointer.
  static const auto empty = std::make_shared<const SkeletonData>();
  return empty;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFromFile(const std::filesystem::path& path,
                                                         std::string_view name,
                                                         Resources& resources) {
  std::string prefix = "Broken skeleton data " + std::string(name) + " (" + path.string() + "): ";
  nlohmann::json document;
  try {
    document = ReadJsonFile(path);
  } catch (const JsonFileError& error) {
    bool text = error.GetKind() == JsonFileError::Kind::Malformed;
    resources.GetLog().Error(prefix + (text ? "not valid JSON, " : "") + error.what());
    return nullptr;
  }
  try {
    // Read throws from whatever depth the fault is at, and the partly filled data is released on
    // the way out.
    return Read(document, std::string(name));
  } catch (const SkeletonDataError& error) {
    resources.GetLog().Error(prefix + error.what());
    return nullptr;
  }
}

}  // namespace engine
