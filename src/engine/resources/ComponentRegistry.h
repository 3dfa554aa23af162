#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/FieldTraits.h"

namespace engine {

// One editor-set field of a component type: how to read it from template
// data, copy it to a clone, point its references into the clone, and walk the
// assets it holds (empty for a field that holds none).
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<void(Component& to, const Component& from)> copy;
  std::function<void(Component&, const CloneMap&)> remap;
  std::function<void(Component&, AssetWalk&)> assets;
};

// A component type that templates can name.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> factory;
  std::vector<FieldInfo> fields;
  // Lower runs first in every step (first frame, physics, per frame, late); set from
  // the execution order settings.
  int executionOrder = 0;
  // Parameterless methods that scene data may bind to (button clicks).
  std::unordered_map<std::string, std::function<void(Component&)>> methods;

  std::unique_ptr<Component> Create() const {
    auto component = factory();
    component->type_ = this;
    return component;
  }
  const FieldInfo* FindField(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  void Add(std::unique_ptr<ComponentType> type);
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  // False for a name no type is registered under.
  bool SetExecutionOrder(std::string_view name, int order);
  void ResetExecutionOrders();

 private:
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

// Collects the editor-set fields of T in its static Describe(FieldList<T>&).
template <class T>
class FieldList {
 public:
  explicit FieldList(ComponentType& type) : type_(type) {}

  template <class M>
  FieldList& Field(std::string name, M T::*member) {
    type_.fields.push_back(
        FieldInfo{std::move(name),
                  [member](Component& c, const nlohmann::json& value, LoadContext& context) {
                    FieldTraits<M>::Read(value, static_cast<T&>(c).*member, context);
                  },
                  [member](Component& to, const Component& from) {
                    static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
                  },
                  [member](Component& c, const CloneMap& map) {
                    FieldTraits<M>::Remap(static_cast<T&>(c).*member, map);
                  },
                  {}});
    if constexpr (requires(M& value, AssetWalk& walk) { FieldTraits<M>::VisitAssets(value, walk); })
      type_.fields.back().assets = [member](Component& c, AssetWalk& walk) {
        FieldTraits<M>::VisitAssets(static_cast<T&>(c).*member, walk);
      };
    return *this;
  }

  // A number field (or points) that must stay within a range.
  template <class M>
  FieldList& Field(std::string name, M T::*member, FieldRange range) {
    Field(std::move(name), member);
    auto read = std::move(type_.fields.back().read);
    type_.fields.back().read = [read, member, range](Component& c, const nlohmann::json& value,
                                                     LoadContext& context) {
      read(c, value, context);
      range.Check(static_cast<T&>(c).*member);
    };
    return *this;
  }

  FieldList& Method(std::string name, void (T::*method)()) {
    type_.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }

 private:
  ComponentType& type_;
};

// Registers T under a name when the program starts:
//   static engine::ComponentRegistration<GameController> registration("GameController");
// Fields come from T::Describe(engine::FieldList<T>&) when T has one.
template <class T>
struct ComponentRegistration {
  explicit ComponentRegistration(std::string name) {
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->type = typeid(T);
    type->factory = [] { return std::make_unique<T>(); };
    FieldList<T> fields(*type);
    if constexpr (requires { T::Describe(fields); }) T::Describe(fields);
    ComponentRegistry::Get().Add(std::move(type));
  }
};

}  // namespace engine
