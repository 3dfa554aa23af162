/*
 * Duplicates an object tree and, for Instantiate, hands the finished duplicate to an engine or a
 * parent. Clone runs a short-lived Cloner whose map and list of copies are filled by the recursive
 * Copy and then read by RemapReferences. Both Instantiate overloads end in Place, which decides
 * where the copy goes and who owns it.
 */
#include "engine/resources/Instantiate.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {

// Copies in two passes: first every object and field, then the references,
// once the map knows where each original went.
class Cloner {
 public:
  std::unique_ptr<GameObject> Copy(const GameObject& from) {
    auto to = std::make_unique<GameObject>(from.Name());
    to->SetTag(from.Tag());
    to->SetLayer(from.Layer());
    to->SetActive(from.ActiveSelf());
    const Transform& source = from.GetTransform();
    Transform& target = to->GetTransform();
    target.SetLocalPosition(source.LocalPosition());
    target.SetLocalRotation(source.LocalRotation());
    target.SetLocalScale(source.LocalScale());
    // Recorded before the children are visited; the one map serves the whole tree, so a reference
    // between distant branches can be resolved later.
    map_.objects.emplace(&from, to.get());
    for (const auto& owned : from.Components()) {
      const Component& original = *owned;
      const ComponentType* type = original.Type();
      if (!type) {
        LogWarning("Instantiate skipped a component of unregistered type " +
                   TypeName(typeid(original)) + " on \"" + from.Name() + "\"");
        continue;
      }
      Component* copy = to->AddComponent(type->Create());
      copy->SetEnabled(original.Enabled());
      for (const FieldInfo& field : type->fields) field.copy(*copy, original);
      map_.components.emplace(&original, copy);
      copies_.push_back(copy);
    }
    for (const auto& child : from.Children()) to->AddChild(Copy(*child));
    return to;
  }

  void RemapReferences() {
    for (Component* copy : copies_)
      for (const FieldInfo& field : copy->Type()->fields) field.remap(*copy, map_);
  }

 private:
  CloneMap map_;
  std::vector<Component*> copies_;
};

}  // namespace

std::unique_ptr<GameObject> Clone(const GameObject& original) {
  Cloner cloner;
  auto copy = cloner.Copy(original);
  // Has to wait for the whole tree: a field may refer to an object that Copy reaches later than
  // the field itself.
  cloner.RemapReferences();
  return copy;
}

namespace {

GameObject* Place(std::unique_ptr<GameObject> copy, GameObject* parent) {
  // A given parent decides even when it has no engine, so a copy meant for a detached tree does
  // not land in the running scene.
  Engine* engine = parent ? parent->GetEngine() : Engine::Current();
  if (!engine) {
    if (parent) return parent->AddChild(std::move(copy));  // building a detached tree
    LogError("Instantiate of \"" + copy->Name() + "\" needs a running engine");
    // The copy is still owned by the parameter here and is destroyed on return.
    return nullptr;
  }
  return engine->Adopt(std::move(copy), parent);
}

}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  return Place(Clone(original), parent);
}

GameObject* Instantiate(const Template& source, GameObject* parent) {
  return Place(source.Copy(), parent);
}

}  // namespace engine
