#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/FieldTraits.h"

namespace engine {

// A parameterless method of a component, bound in scene data:
//   {"ref": "Path/In/Template", "method": "OnPlayButtonClick"}
// The first component on that object whose type registered the method is called.
struct MethodBinding {
  Ref<Component> target;
  std::string method;

  // False when the target is gone.
  bool Invoke() const;
};

// An event raised by UI elements (a click, an animation's end): the bindings
// from scene data, then the listeners added in code. A copy (a cloned object)
// keeps the bindings but not the code listeners, which belong to their owner.
class SceneEvent {
 public:
  std::vector<MethodBinding> bindings;

  SceneEvent() = default;
  SceneEvent(const SceneEvent& other) : bindings(other.bindings) {}
  SceneEvent& operator=(const SceneEvent& other) {
    bindings = other.bindings;
    return *this;
  }

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return bindings.size() + listeners_.size(); }
  void Invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldTraits<MethodBinding> {
  static void Read(const nlohmann::json& v, MethodBinding& out, LoadContext& context);
  static void Remap(MethodBinding& binding, const CloneMap& map);
};

template <>
struct FieldTraits<SceneEvent> {
  static void Read(const nlohmann::json& v, SceneEvent& out, LoadContext& context) {
    FieldTraits<std::vector<MethodBinding>>::Read(v, out.bindings, context);
  }
  static void Remap(SceneEvent& event, const CloneMap& map) {
    FieldTraits<std::vector<MethodBinding>>::Remap(event.bindings, map);
  }
};

}  // namespace engine
