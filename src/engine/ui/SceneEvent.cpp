/*
 * Turns method names from scene data into calls on components. Reading stores the name and queues
 * a fixup, which looks up the target by path later; after a clone, remapping points the binding at
 * the copied component. Raising an event runs the scene bindings first, then the code listeners.
 */
#include "engine/ui/SceneEvent.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {
const std::function<void(Component&)>* FindMethod(const Component& component,
                                                  const std::string& name) {
  const ComponentType* type = component.Type();
  if (!type) return nullptr;
  auto it = type->methods.find(name);
  return it == type->methods.end() ? nullptr : &it->second;
}
}  // namespace

bool MethodBinding::Invoke() const {
  Component* component = target.get();
  if (!component) return false;
  // A target whose type lacks the method is passed over and still gives true: the result tells
  // whether the target lives, not whether something ran.
  if (auto* method = FindMethod(*component, this->method))
    component->Guarded(this->method.c_str(), [&] { (*method)(*component); });
  return true;
}

void SceneEvent::Invoke() const {
  // A handler may change the event it runs from (a button rebinding itself).
  auto bound = bindings;
  // With both lists copied, a listener that a handler removes midway still runs this time, and one
  // it adds waits for the next Invoke.
  auto listeners = listeners_;
  for (const auto& binding : bound) binding.Invoke();
  for (const auto& listener : listeners) listener();
}

void FieldTraits<MethodBinding>::Read(const nlohmann::json& v, MethodBinding& out,
                                      LoadContext& context) {
  if (!v.is_object() || !v.contains("method") || !v["method"].is_string())
    throw FieldError("expected {\"ref\": path, \"method\": name}, got " + detail::JsonKind(v));
  out.method = v["method"].get<std::string>();
  out.target = nullptr;
  std::string path = detail::ReadRefPath(v);
  std::string where = context.where;
  // The lambda holds references to out and context, so both must stay where they are until the
  // fixups have run.
  context.fixups.push_back([&out, path, where, &context] {
    GameObject* object = context.findObject(path);
    if (!object) throw FieldError(where + ": no object \"" + path + "\" in this template");
    for (const auto& component : object->Components())
      if (FindMethod(*component, out.method)) {
        out.target = component.get();
        return;
      }
    throw FieldError(where + ": object \"" + path + "\" has no method \"" + out.method + "\"");
  });
}

// A target outside the cloned objects is not in the map, so the copy goes on calling the original
// component.
void FieldTraits<MethodBinding>::Remap(MethodBinding& binding, const CloneMap& map) {
  if (Component* target = binding.target.get())
    if (auto it = map.components.find(target); it != map.components.end())
      binding.target = it->second;
}

}  // namespace engine
