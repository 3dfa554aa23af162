#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

class Resources;

// A named object tree read from a JSON file under assets/ (the format is in
// assets/README.md). The tree is a prototype outside the scene: it runs no
// lifecycle steps, and Instantiate puts copies of it into the scene.
class Template {
 public:
  static constexpr const char* kExtension = ".json";
  // Nothing, after one log error naming the file and the place of the fault.
  static std::shared_ptr<Template> LoadFromFile(const std::filesystem::path& file,
                                                std::string_view name, Resources& resources);

  Template(std::string name, std::unique_ptr<GameObject> root)
      : name_(std::move(name)), root_(std::move(root)) {}
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& Name() const { return name_; }
  const GameObject& Root() const { return *root_; }

 private:
  std::string name_;
  std::unique_ptr<GameObject> root_;
};

}  // namespace engine
