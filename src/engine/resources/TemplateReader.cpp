#include "engine/resources/TemplateReader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldTraits.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// A fault inside the file under way, at a JSON pointer.
struct Fault {
  std::string where;
  std::string what;
};

// A fault already phrased with its file (and the files around it).
struct FileFault {
  std::string text;
};

constexpr std::array<std::string_view, 10> kNodeKeys{"name",     "tag",      "layer", "active",
                                                     "position", "rotation", "scale", "components",
                                                     "children", "template"};

std::filesystem::path Canonical(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
  return ec ? file.lexically_normal() : canonical;
}

std::string Place(const std::string& where) {
  return where.empty() ? "the root" : where;
}

// The parser's own text says where ("at line 3, column 5: ..."); only its
// exception id is dropped.
std::string ParseMessage(const nlohmann::json::parse_error& error) {
  std::string text = error.what();
  if (auto end = text.find("] "); text.starts_with("[json.exception.") && end != std::string::npos)
    text = text.substr(end + 2);
  return "malformed JSON, " + text;
}

template <class T>
void ReadValue(const nlohmann::json& value, const std::string& where, T& out,
               LoadContext& context) {
  try {
    FieldTraits<T>::Read(value, out, context);
  } catch (const FieldError& error) {
    throw Fault{where, error.what()};
  }
}

}  // namespace

struct TemplateReader::Scope {
  GameObject* root = nullptr;
  LoadContext context;
};

std::unique_ptr<GameObject> TemplateReader::Read(const std::filesystem::path& file,
                                                 std::string_view name) {
  try {
    return ReadFile(file, std::string(name));
  } catch (const FileFault& fault) {
    resources_.GetLog().Error("Could not load template " + fault.text);
    return nullptr;
  }
}

std::unique_ptr<GameObject> TemplateReader::ReadFile(const std::filesystem::path& file,
                                                     const std::string& name) {
  const std::string fileName = name + ".json";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileFault{fileName + ": the file cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  Json data;
  try {
    data = Json::parse(text.str());
  } catch (const Json::parse_error& error) {
    throw FileFault{fileName + ": " + ParseMessage(error)};
  }

  chain_.push_back({name, Canonical(file)});
  struct PopOnExit {
    std::vector<Link>& chain;
    ~PopOnExit() { chain.pop_back(); }
  } pop{chain_};

  Scope scope;
  scope.context.resources = &resources_;
  scope.context.findObject = [&scope](std::string_view path) -> GameObject* {
    if (path.empty()) return scope.root;
    Transform* found = scope.root->GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
  };
  try {
    std::unique_ptr<GameObject> root = ReadNode(data, Pointer(), scope);
    scope.root = root.get();
    for (auto& fixup : scope.context.fixups) fixup();
    return root;
  } catch (const Fault& fault) {
    throw FileFault{fileName + " at " + Place(fault.where) + ": " + fault.what};
  } catch (const FieldError& error) {
    // Reference fixups name their place themselves.
    throw FileFault{fileName + " at " + error.what()};
  }
}

std::unique_ptr<GameObject> TemplateReader::ReadNode(const Json& node, const Pointer& at,
                                                     Scope& scope) {
  if (!node.is_object())
    throw Fault{at.to_string(), "expected an object, got " + detail::JsonKind(node)};
  for (const auto& [key, value] : node.items())
    if (std::find(kNodeKeys.begin(), kNodeKeys.end(), key) == kNodeKeys.end())
      throw Fault{(at / key).to_string(), "unknown key \"" + key + "\""};

  bool instance = node.contains("template");
  std::unique_ptr<GameObject> object =
      instance ? ReadInstance(node["template"], at / "template") : std::make_unique<GameObject>();
  ReadHeader(node, at, *object, scope);
  if (node.contains("components"))
    ReadComponents(node["components"], at / "components", *object, instance, scope);
  if (node.contains("children")) {
    const Json& children = node["children"];
    Pointer list = at / "children";
    if (!children.is_array())
      throw Fault{list.to_string(), "expected a list, got " + detail::JsonKind(children)};
    for (size_t i = 0; i < children.size(); ++i)
      object->AddChild(ReadNode(children[i], list / i, scope));
  }
  return object;
}

std::unique_ptr<GameObject> TemplateReader::ReadInstance(const Json& name, const Pointer& at) {
  if (!name.is_string())
    throw Fault{at.to_string(), "expected a template name, got " + detail::JsonKind(name)};
  const std::string& wanted = name.get_ref<const std::string&>();
  std::filesystem::path file = Canonical(resources_.PathOf(wanted, ".json"));
  if (std::any_of(chain_.begin(), chain_.end(), [&](const Link& l) { return l.file == file; })) {
    std::string cycle;
    for (const Link& link : chain_) cycle += link.name + " -> ";
    throw Fault{at.to_string(), "template cycle " + cycle + wanted};
  }
  auto it = nested_.find(file);
  if (it == nested_.end()) {
    if (!std::filesystem::is_regular_file(file))
      throw Fault{at.to_string(), "no template \"" + wanted + "\""};
    try {
      it = nested_.emplace(file, ReadFile(file, wanted)).first;
    } catch (const FileFault& inner) {
      throw Fault{at.to_string(), "in template " + inner.text};
    }
  }
  return Clone(*it->second);
}

void TemplateReader::ReadHeader(const Json& node, const Pointer& at, GameObject& object,
                                Scope& scope) {
  LoadContext& context = scope.context;
  auto place = [&](const char* key) { return (at / key).to_string(); };
  if (node.contains("name")) {
    std::string name;
    ReadValue(node["name"], place("name"), name, context);
    object.SetName(std::move(name));
  }
  if (node.contains("tag")) {
    std::string tag;
    ReadValue(node["tag"], place("tag"), tag, context);
    object.SetTag(std::move(tag));
  }
  if (node.contains("layer")) {
    LayerIndex layer;
    ReadValue(node["layer"], place("layer"), layer, context);
    object.SetLayer(layer.value);
  }
  if (node.contains("active")) {
    bool active = true;
    ReadValue(node["active"], place("active"), active, context);
    object.SetActive(active);
  }
  Transform& transform = object.GetTransform();
  if (node.contains("position")) {
    Vector3 position;
    ReadValue(node["position"], place("position"), position, context);
    transform.SetLocalPosition(position);
  }
  if (node.contains("rotation")) {
    float rotation = 0;
    ReadValue(node["rotation"], place("rotation"), rotation, context);
    transform.SetLocalRotation(rotation);
  }
  if (node.contains("scale")) {
    try {
      auto s = detail::ReadFloats(node["scale"], 2, 3);
      transform.SetLocalScale({s[0], s[1], s.size() > 2 ? s[2] : 1.0f});  // flat things keep z 1
    } catch (const FieldError& error) {
      throw Fault{place("scale"), error.what()};
    }
  }
}

// On an instance of another template an entry changes the first component of
// its type on the instance's root, adding one if there is none; a second entry
// of the type changes the second one, so that no field is read twice (a list
// read twice would leave its first references dangling). Elsewhere every entry
// adds a component.
void TemplateReader::ReadComponents(const Json& list, const Pointer& at, GameObject& object,
                                    bool overriding, Scope& scope) {
  if (!list.is_array())
    throw Fault{at.to_string(), "expected a list, got " + detail::JsonKind(list)};
  std::map<const ComponentType*, int> changed;  // entries of each type so far
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    Pointer here = at / i;
    if (!entry.is_object())
      throw Fault{here.to_string(), "expected an object, got " + detail::JsonKind(entry)};
    if (!entry.contains("type") || !entry["type"].is_string())
      throw Fault{here.to_string(), "expected a \"type\" naming the component"};
    const std::string& typeName = entry["type"].get_ref<const std::string&>();
    const ComponentType* type = ComponentRegistry::Get().Find(typeName);
    if (!type)
      throw Fault{(here / "type").to_string(), "unknown component type \"" + typeName + "\""};

    Component* component = nullptr;
    if (overriding) {
      int wanted = changed[type]++;
      for (const auto& existing : object.Components())
        if (existing->Type() == type && wanted-- == 0) {
          component = existing.get();
          break;
        }
    }
    if (!component) component = object.AddComponent(type->Create());

    for (const auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      std::string where = (here / key).to_string();
      if (key == "enabled") {
        bool enabled = true;
        ReadValue(value, where, enabled, scope.context);
        component->SetEnabled(enabled);
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) throw Fault{where, "unknown field \"" + key + "\" of " + typeName};
      scope.context.where = where;
      try {
        field->read(*component, value, scope.context);
      } catch (const FieldError& error) {
        throw Fault{scope.context.where, error.what()};  // a list names its element
      } catch (const nlohmann::json::exception& error) {
        throw Fault{scope.context.where, error.what()};
      }
    }
  }
}

}  // namespace engine
