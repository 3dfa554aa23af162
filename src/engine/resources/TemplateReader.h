#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace engine {

class Resources;

// Reads template files into parsed templates. A nested template comes from
// Resources when it is loaded there already, and is otherwise read by the same
// reader and left in Resources for the next one, so that a cycle is caught and
// a fault deep inside is reported once, naming every file on the way.
class TemplateReader {
 public:
  // Objects nested deeper than this, counting through instances of other
  // templates, are refused: copying and destroying a tree walk it recursively.
  static constexpr int kMaxDepth = 100;

  explicit TemplateReader(Resources& resources) : resources_(resources) {}

  // The template of the file, or nothing after one log error.
  std::shared_ptr<Template> Read(const std::filesystem::path& file, std::string_view name);

 private:
  using Json = nlohmann::json;
  struct Scope;
  struct At;

  std::shared_ptr<Template> ReadFile(const std::filesystem::path& file, const std::string& name);
  std::unique_ptr<GameObject> ReadNode(const Json& node, const At& at, int depth, Scope& scope);
  std::unique_ptr<GameObject> ReadInstance(const Json& name, const At& at, int depth,
                                           Scope& scope);
  void ReadHeader(const Json& node, const At& at, GameObject& object, Scope& scope);
  void ReadComponents(const Json& list, const At& at, GameObject& object, bool overriding,
                      Scope& scope);

  Resources& resources_;
  struct Link {
    std::string name;
    std::filesystem::path file;  // canonical, so that two spellings of a name are one file
  };
  std::vector<Link> chain_;  // templates being read, outermost first
};

}  // namespace engine
