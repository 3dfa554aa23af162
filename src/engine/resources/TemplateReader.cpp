/*
 * Builds a Template from a JSON file by walking its nodes recursively, reading nested templates on
 * the way. Each file gets its own Scope, while chain_ lists the files under way across all of
 * them. ReadNode makes or copies an object, then applies header, components and children in that
 * order; references wait as fixups until the file's tree is complete. Errors travel as Fault
 * within a file, become FileFault at its edge, and end in Read as a single log line.
 */
#include "engine/resources/TemplateReader.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldTraits.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/JsonFile.h"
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

// ReadNode refuses any key not listed here, so a newly supported key has to be added to this list
// as well.
constexpr std::array<std::string_view, 10> kNodeKeys{"name",     "tag",      "layer", "active",
                                                     "position", "rotation", "scale", "components",
                                                     "children", "template"};

// Gives different spellings of one path the same form, which the cycle check relies on when it
// compares files. If the file system cannot answer, the path is tidied by its text alone.
std::filesystem::path Canonical(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
  return ec ? file.lexically_normal() : canonical;
}

std::string Place(const std::string& where) {
  return where.empty() ? "the root" : where;
}

// Far beyond any design; larger factors only overflow the sizes they multiply.
constexpr FieldRange kScaleRange{-1e4f, 1e4f};

template <class T>
void ReadValue(const nlohmann::json& value, const std::string& where, T& out,
               LoadContext& context) {
  try {
    // Field readers report what is wrong but not where, so the place is added here.
    FieldTraits<T>::Read(value, out, context);
  } catch (const FieldError& error) {
    throw Fault{where, error.what()};
  }
}

}  // namespace

// A place inside the document: each level links to the one above on the
// stack, so going down costs nothing and only a fault spells out the pointer.
struct TemplateReader::At {
  // Neither the parent nor the key is copied, so both must outlive this object. Passing a
  // temporary down a call is fine, since it lasts until the call returns.
  const At* parent = nullptr;
  std::string_view key;  // or, when empty and indexed, a list element
  size_t index = 0;
  bool indexed = false;

  At operator/(std::string_view k) const { return {this, k}; }
  At operator/(size_t i) const { return {this, {}, i, true}; }
  // Builds a JSON pointer from the root down, writing "~" as "~0" and "/" as "~1": key "a/b" in
  // the third component gives "/components/2/a~1b". The root itself gives an empty string.
  std::string ToString() const {
    std::string tail;
    if (indexed) {
      tail = "/" + std::to_string(index);
    } else if (parent) {
      tail = "/";
      for (char c : key) tail += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return parent ? parent->ToString() + tail : tail;
  }
};

struct TemplateReader::Scope {
  // Stays null until the whole tree has been read.
  GameObject* root = nullptr;
  LoadContext context;
  std::vector<FileStamp> sources;  // the file's own first
};

std::shared_ptr<Template> TemplateReader::Read(const std::filesystem::path& file,
                                                 std::string_view name) {
  try {
    // Faults in nested files have been folded into the outer file's text by the time they arrive
    // here, so one failure logs one line however deep it lies.
    return ReadFile(file, std::string(name));
  } catch (const FileFault& fault) {
    resources_.GetLog().Error("Could not load template " + fault.text);
    return nullptr;
  }
}

std::shared_ptr<Template> TemplateReader::ReadFile(const std::filesystem::path& file,
                                                   const std::string& name) {
  const std::string fileName = name + ".json";
  Scope scope;
  scope.sources.emplace_back(file);
  Json data;
  try {
    std::string text = ReadTextFile(file);
    // The last source is still the file's own, as nested files are added only once nodes are read.
    scope.sources.back().SetText(text);
    data = ParseJson(text);
  } catch (const JsonFileError& error) {
    bool text = error.GetKind() == JsonFileError::Kind::Malformed;
    throw FileFault{fileName + ": " + (text ? "malformed JSON, " : "the file ") + error.what()};
  }

  // Popped by a destructor, so the chain is also right again after a throw.
  chain_.push_back({name, Canonical(file)});
  struct PopOnExit {
    std::vector<Link>& chain;
    ~PopOnExit() { chain.pop_back(); }
  } pop{chain_};

  scope.context.resources = &resources_;
  scope.context.file = fileName;
  // Paths are resolved from this file's root, and an empty path means the root itself. It
  // dereferences scope.root, so it may be called only from fixups, which run after the root is
  // set.
  scope.context.findObject = [&scope](std::string_view path) -> GameObject* {
    if (path.empty()) return scope.root;
    Transform* found = scope.root->GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
  };
  try {
    std::unique_ptr<GameObject> root = ReadNode(data, At{}, 0, scope);
    scope.root = root.get();
    // Runs before the Template is made, so a reference that cannot be resolved fails the whole
    // file and the tree is discarded.
    for (auto& fixup : scope.context.fixups) fixup();
    return std::make_shared<Template>(name, std::move(root), resources_, std::move(scope.sources));
  } catch (const Fault& fault) {
    throw FileFault{fileName + " at " + Place(fault.where) + ": " + fault.what};
  } catch (const FieldError& error) {
    // Reference fixups name their place themselves.
    throw FileFault{fileName + " at " + error.what()};
  }
}

std::unique_ptr<GameObject> TemplateReader::ReadNode(const Json& node, const At& at, int depth,
                                                     Scope& scope) {
  if (!node.is_object())
    throw Fault{at.ToString(), "expected an object, got " + detail::JsonKind(node)};
  // The root is at depth 0, so exactly kMaxDepth levels fit.
  if (depth >= kMaxDepth)
    throw Fault{at.ToString(), "objects nested deeper than " + std::to_string(kMaxDepth)};
  // Done before anything is built; a misspelt key becomes an error instead of being silently
  // ignored.
  for (const auto& item : node.items())
    if (std::find(kNodeKeys.begin(), kNodeKeys.end(), item.key()) == kNodeKeys.end())
      throw Fault{(at / item.key()).ToString(), "unknown key \"" + item.key() + "\""};

  auto member = node.find("template");
  bool instance = member != node.end();
  // For an instance the copied tree is the starting point, and the rest of the node is laid over
  // it: header keys replace values, and children are added to those the template brought along.
  std::unique_ptr<GameObject> object =
      instance ? ReadInstance(*member, at / "template", depth, scope)
               : std::make_unique<GameObject>();
  ReadHeader(node, at, *object, scope);
  if (member = node.find("components"); member != node.end())
    ReadComponents(*member, at / "components", *object, instance, scope);
  if (member = node.find("children"); member != node.end()) {
    const Json& children = *member;
    At list = at / "children";
    if (!children.is_array())
      throw Fault{list.ToString(), "expected a list, got " + detail::JsonKind(children)};
    for (size_t i = 0; i < children.size(); ++i)
      object->AddChild(ReadNode(children[i], list / i, depth + 1, scope));
  }
  return object;
}

std::unique_ptr<GameObject> TemplateReader::ReadInstance(const Json& name, const At& at,
                                                         int depth, Scope& scope) {
  if (!name.is_string())
    throw Fault{at.ToString(), "expected a template name, got " + detail::JsonKind(name)};
  const std::string& wanted = name.get_ref<const std::string&>();
  if (std::string problem = Resources::NameProblem(wanted); !problem.empty())
    throw Fault{at.ToString(), "template name " + problem};
  std::filesystem::path file = Canonical(resources_.PathOf(wanted, ".json"));
  // Without this check, templates that nest each other would recurse without end, as a template
  // enters the cache only once it is fully read. If A nests B and B nests A, the chain holds A and
  // B and the message reads "A -> B -> A".
  if (std::any_of(chain_.begin(), chain_.end(), [&](const Link& l) { return l.file == file; })) {
    std::string cycle;
    for (const Link& link : chain_) cycle += link.name + " -> ";
    throw Fault{at.ToString(), "template cycle " + cycle + wanted};
  }
  // Load is avoided here: it would start a fresh reader with an empty chain and write a log line
  // of its own.
  std::shared_ptr<Template> nested = resources_.Loaded<Template>(wanted);
  if (!nested) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
      throw Fault{at.ToString(), "no template \"" + wanted + "\""};
    try {
      nested = ReadFile(file, wanted);
    } catch (const FileFault& inner) {
      throw Fault{at.ToString(), "in template " + inner.text};
    }
    // Further uses of the same name then copy this tree instead of parsing the file again.
    resources_.Add(wanted, nested);
  }
  // A template of height 2 placed at depth 3 fills depths 3 and 4, so its height is added to the
  // depth of the node it replaces. Its own levels were counted from 0 when it was read.
  if (depth + nested->Height() > kMaxDepth)
    throw Fault{at.ToString(), "objects nested deeper than " + std::to_string(kMaxDepth) +
                                   " with template \"" + wanted + "\""};
  // Takes over the nested template's files, which already include those it nests itself, so a
  // change in any of them makes the outer template out of date too. A file used twice is listed
  // once.
  for (const FileStamp& source : nested->Sources())
    if (std::none_of(scope.sources.begin(), scope.sources.end(),
                     [&](const FileStamp& s) { return s.File() == source.File(); }))
      scope.sources.push_back(source);
  // A copy, so that overrides do not reach the cached prototype, and with its assets bound, which
  // the prototype lacks.
  return nested->Copy();
}

// Touches only what the node names. On an instance a missing key therefore leaves the nested
// template's value in place, and on a new object the default.
void TemplateReader::ReadHeader(const Json& node, const At& at, GameObject& object, Scope& scope) {
  LoadContext& context = scope.context;
  auto place = [&](const char* key) { return (at / key).ToString(); };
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
    // These checks bypass ReadValue, so the place has to be added to the error here.
    try {
      auto s = detail::ReadFloats(node["scale"], 2, 3);
      for (float factor : s) kScaleRange.Check(factor);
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
void TemplateReader::ReadComponents(const Json& list, const At& at, GameObject& object,
                                    bool overriding, Scope& scope) {
  if (!list.is_array())
    throw Fault{at.ToString(), "expected a list, got " + detail::JsonKind(list)};
  // Counted per node, so each instance starts again at the first component of a type.
  std::map<const ComponentType*, int> changed;  // entries of each type so far
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    At here = at / i;
    if (!entry.is_object())
      throw Fault{here.ToString(), "expected an object, got " + detail::JsonKind(entry)};
    auto typeEntry = entry.find("type");
    if (typeEntry == entry.end() || !typeEntry->is_string())
      throw Fault{here.ToString(), "expected a \"type\" naming the component"};
    const std::string& typeName = typeEntry->get_ref<const std::string&>();
    const ComponentType* type = ComponentRegistry::Get().Find(typeName);
    if (!type)
      throw Fault{(here / "type").ToString(), "unknown component type \"" + typeName + "\""};

    Component* component = nullptr;
    if (overriding) {
      // The count goes down only on a component of the right type: the second entry starts at 1,
      // passes the first match and takes the next. If the instance has just one, that second entry
      // finds none and adds a component below.
      int wanted = changed[type]++;
      for (const auto& existing : object.Components())
        if (existing->Type() == type && wanted-- == 0) {
          component = existing.get();
          break;
        }
    }
    if (!component) component = object.AddComponent(type->Create());

    for (const auto& item : entry.items()) {
      const std::string& key = item.key();
      const Json& value = item.value();
      if (key == "type") continue;
      std::string where = (here / key).ToString();
      if (key == "enabled") {
        bool enabled = true;
        ReadValue(value, where, enabled, scope.context);
        component->SetEnabled(enabled);
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) throw Fault{where, "unknown field \"" + key + "\" of " + typeName};
      // Set anew for each field, since the handlers below report this place and not the local one;
      // a leftover value would blame the field before.
      scope.context.where = where;
      try {
        field->read(*component, value, scope.context);
      } catch (const FieldError& error) {
        throw Fault{scope.context.where, error.what()};  // a list names its element
      } catch (const nlohmann::json::exception& error) {
        // Read catches FileFault alone, so a JSON access error raised inside a field reader has to
        // become a Fault here to end as a log line.
        throw Fault{scope.context.where, error.what()};
      }
    }
  }
}

}  // namespace engine
