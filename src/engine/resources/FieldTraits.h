#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/resources/AssetWalk.h"
#include "engine/resources/Resources.h"

namespace engine {

// A field value that does not fit its field. The loader adds the file and the
// place inside it.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field needs while a template is read.
struct LoadContext {
  Resources* resources = nullptr;
  std::string file;   // the template under way, for messages
  std::string where;  // place of the field under way inside the file, for messages
  // Finds an object of the template by its path of names from the root ("" is the root).
  std::function<GameObject*(std::string_view path)> findObject;
  // References resolve once the whole tree is built.
  std::vector<std::function<void()>> fixups;
};

// Old objects and components of a cloned tree, and their copies.
struct CloneMap {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

namespace detail {
std::string JsonKind(const nlohmann::json& value);
[[noreturn]] void WrongType(const char* expected, const nlohmann::json& value);
float ReadFloat(const nlohmann::json& value);
int ReadInt(const nlohmann::json& value);  // a whole number within int range
std::vector<float> ReadFloats(const nlohmann::json& value, size_t minCount, size_t maxCount);
std::string ReadRefPath(const nlohmann::json& value);
}  // namespace detail

// Bounds that every number of a field keeps; a file asking for more is refused
// as it is read, long before the value reaches a library that asserts on it.
struct FieldRange {
  float lo, hi;
  void Check(float value) const;
  void Check(Vector2 value) const {
    Check(value.x);
    Check(value.y);
  }
  void Check(const std::vector<Vector2>& values) const {
    for (Vector2 value : values) Check(value);
  }
};

// Names for an enumeration's values in template data. Specialise with
//   static constexpr std::array<std::pair<std::string_view, E>, N> values{...};
template <class E>
struct EnumNames;

// How one field type is read from template data and remapped in a clone; a
// type that holds assets also has VisitAssets (see AssetWalk).
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
struct ValueTraits {
  static void Remap(T&, const CloneMap&) {}
};

template <>
struct FieldTraits<bool> : ValueTraits<bool> {
  static void Read(const nlohmann::json& v, bool& out, LoadContext&) {
    if (!v.is_boolean()) detail::WrongType("true or false", v);
    out = v.get<bool>();
  }
};

template <>
struct FieldTraits<int> : ValueTraits<int> {
  static void Read(const nlohmann::json& v, int& out, LoadContext&) {
    if (!v.is_number_integer()) detail::WrongType("a whole number", v);
    out = detail::ReadInt(v);
  }
};

template <>
struct FieldTraits<float> : ValueTraits<float> {
  static void Read(const nlohmann::json& v, float& out, LoadContext&) { out = detail::ReadFloat(v); }
};

template <>
struct FieldTraits<std::string> : ValueTraits<std::string> {
  static void Read(const nlohmann::json& v, std::string& out, LoadContext&) {
    if (!v.is_string()) detail::WrongType("a string", v);
    out = v.get<std::string>();
  }
};

template <>
struct FieldTraits<Vector2> : ValueTraits<Vector2> {
  static void Read(const nlohmann::json& v, Vector2& out, LoadContext&) {
    auto f = detail::ReadFloats(v, 2, 2);
    out = {f[0], f[1]};
  }
};

template <>
struct FieldTraits<Vector3> : ValueTraits<Vector3> {
  static void Read(const nlohmann::json& v, Vector3& out, LoadContext&) {
    auto f = detail::ReadFloats(v, 2, 3);
    out = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
  }
};

// A colour is [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> : ValueTraits<Color> {
  static void Read(const nlohmann::json& v, Color& out, LoadContext&);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : ValueTraits<E> {
  static void Read(const nlohmann::json& v, E& out, LoadContext&) {
    if (v.is_number_integer()) {
      out = static_cast<E>(detail::ReadInt(v));
      return;
    }
    if constexpr (requires { EnumNames<E>::values; }) {
      if (v.is_string()) {
        for (const auto& [name, value] : EnumNames<E>::values)
          if (name == v.get<std::string>()) {
            out = value;
            return;
          }
        throw FieldError("unknown value \"" + v.get<std::string>() + "\"");
      }
      detail::WrongType("a name or a whole number", v);
    } else {
      detail::WrongType("a whole number", v);
    }
  }
};

// A layer by name ("Trap") or number.
template <>
struct FieldTraits<LayerIndex> : ValueTraits<LayerIndex> {
  static void Read(const nlohmann::json& v, LayerIndex& out, LoadContext&);
};

// A list of layer names, or the mask as a whole number.
template <>
struct FieldTraits<LayerMask> : ValueTraits<LayerMask> {
  static void Read(const nlohmann::json& v, LayerMask& out, LoadContext&);
};

// {"ref": "Path/To/Object"} inside the same template, or null.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(const nlohmann::json& v, Ref<T>& out, LoadContext& context) {
    out = nullptr;
    if (v.is_null()) return;
    std::string path = detail::ReadRefPath(v);
    std::string where = context.where;
    context.fixups.push_back([&out, path, where, &context] {
      GameObject* object = context.findObject(path);
      if (!object) throw FieldError(where + ": no object \"" + path + "\" in this template");
      if constexpr (std::is_same_v<T, GameObject>) {
        out = object;
      } else if constexpr (std::is_same_v<T, Transform>) {
        out = &object->GetTransform();
      } else {
        T* component = object->GetComponent<T>();
        if (!component)
          throw FieldError(where + ": object \"" + path + "\" has no component of the field's type");
        out = component;
      }
    });
  }
  static void Remap(Ref<T>& ref, const CloneMap& map) {
    T* target = ref.get();
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      if (auto it = map.objects.find(target); it != map.objects.end()) ref = it->second;
    } else if constexpr (std::is_same_v<T, Transform>) {
      if (auto it = map.objects.find(&target->Owner()); it != map.objects.end())
        ref = &it->second->GetTransform();
    } else {
      // Cast across: T may be a part shared by several component kinds.
      const auto* key = dynamic_cast<const Component*>(target);
      if (auto it = map.components.find(key); it != map.components.end())
        ref = dynamic_cast<T*>(it->second);
    }
  }
};

// An asset by name, loaded through Resources; a missing one stays empty.
template <class A>
struct FieldTraits<std::shared_ptr<A>> {
  static void Read(const nlohmann::json& v, std::shared_ptr<A>& out, LoadContext& context) {
    out = nullptr;
    if (v.is_null()) return;
    if (!v.is_string()) detail::WrongType("an asset name", v);
    std::string wantedBy = context.file.empty() ? context.where : context.file + " at " + context.where;
    out = context.resources->Load<A>(v.get<std::string>(), wantedBy);
  }
  static void Remap(std::shared_ptr<A>&, const CloneMap&) {}
  static void VisitAssets(std::shared_ptr<A>& asset, AssetWalk& walk) { walk.Visit(asset); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(const nlohmann::json& v, std::vector<T>& out, LoadContext& context) {
    if (!v.is_array()) detail::WrongType("a list", v);
    // Sized first: references into the elements must stay valid for the fixups.
    out.clear();
    out.resize(v.size());
    std::string where = context.where;
    for (size_t i = 0; i < v.size(); ++i) {
      context.where = where + "/" + std::to_string(i);
      FieldTraits<T>::Read(v[i], out[i], context);
    }
    context.where = where;
  }
  static void Remap(std::vector<T>& values, const CloneMap& map) {
    for (auto& value : values) FieldTraits<T>::Remap(value, map);
  }
  static void VisitAssets(std::vector<T>& values, AssetWalk& walk)
    requires requires(T& value, AssetWalk& w) { FieldTraits<T>::VisitAssets(value, w); }
  {
    for (auto& value : values) FieldTraits<T>::VisitAssets(value, walk);
  }
};

}  // namespace engine
