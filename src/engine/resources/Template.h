#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/AssetWalk.h"
#include "engine/resources/FileStamp.h"

namespace engine {

class Resources;

// A named object tree read from a JSON file under assets/ (the format is in
// assets/README.md). The tree is a prototype outside the scene: it runs no
// lifecycle steps, and Instantiate puts copies of it into the scene.
//
// A parsed template is kept by Resources once read, used or not: reading and
// parsing cost far more than copying. It holds its assets by name only (see
// AssetWalk), so keeping it keeps no sprite or sound loaded; other templates
// it refers to in fields it holds, as they are parsed trees as well.
class Template {
 public:
  static constexpr const char* kExtension = ".json";
  static constexpr bool kKeptWhenUnused = true;
  // Nothing, after one log error naming the file and the place of the fault.
  static std::shared_ptr<Template> LoadFromFile(const std::filesystem::path& file,
                                                std::string_view name, Resources& resources);

  // A tree built in code keeps its assets in place.
  Template(std::string name, std::unique_ptr<GameObject> root);
  // A tree read from the files in sources (its own first, then those of the
  // templates it nests): its assets are released to names.
  Template(std::string name, std::unique_ptr<GameObject> root, Resources& resources,
           std::vector<FileStamp> sources);
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& Name() const { return name_; }
  // The prototype; its asset fields are empty when it was read from a file, so
  // look at a copy for those.
  const GameObject& Root() const { return *root_; }
  // A detached copy with its assets, as Instantiate puts it into the scene.
  std::unique_ptr<GameObject> Copy() const;
  // Levels of objects, the root's included.
  int Height() const { return height_; }
  const std::vector<FileStamp>& Sources() const { return sources_; }
  // False once one of its files changed since it was read.
  bool IsCurrent() const;

 private:
  std::string name_;
  std::unique_ptr<GameObject> root_;
  int height_ = 0;
  Resources* resources_ = nullptr;
  std::vector<FileStamp> sources_;
  mutable std::vector<AssetSlot> assets_;  // remembers the assets last bound
};

}  // namespace engine
