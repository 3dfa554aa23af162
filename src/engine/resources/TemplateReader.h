#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Resources;

// Reads template files into detached object trees. Nested templates are read
// by the same reader rather than through Resources, so that a cycle is caught
// and a fault deep inside is reported once, naming every file on the way.
class TemplateReader {
 public:
  // Objects nested deeper than this, counting through instances of other
  // templates, are refused: copying and destroying a tree walk it recursively.
  static constexpr int kMaxDepth = 100;

  explicit TemplateReader(Resources& resources) : resources_(resources) {}

  // The tree of the file, or nothing after one log error.
  std::unique_ptr<GameObject> Read(const std::filesystem::path& file, std::string_view name);

 private:
  using Json = nlohmann::json;
  struct Scope;
  struct At;

  std::unique_ptr<GameObject> ReadFile(const std::filesystem::path& file, const std::string& name);
  std::unique_ptr<GameObject> ReadNode(const Json& node, const At& at, int depth, Scope& scope);
  std::unique_ptr<GameObject> ReadInstance(const Json& name, const At& at, int depth);
  void ReadHeader(const Json& node, const At& at, GameObject& object, Scope& scope);
  void ReadComponents(const Json& list, const At& at, GameObject& object, bool overriding,
                      Scope& scope);

  Resources& resources_;
  struct Link {
    std::string name;
    std::filesystem::path file;  // canonical, so that two spellings of a name are one file
  };
  std::vector<Link> chain_;  // templates being read, outermost first
  struct Nested {
    std::unique_ptr<GameObject> root;
    int height = 0;  // levels of objects, so that an instance deep down stays within the limit
  };
  std::map<std::filesystem::path, Nested> nested_;  // read once per load
};

}  // namespace engine
