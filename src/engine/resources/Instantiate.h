#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/resources/Template.h"

namespace engine {

// A detached copy of an object tree: name, tag, layer, active flags, local
// transform and every registered component with its enabled flag and fields.
// References that point inside the original point to the copy's objects;
// references to anything outside stay as they are. Components of unregistered
// types are left out with a warning.
std::unique_ptr<GameObject> Clone(const GameObject& original);

// Puts a copy into the scene under parent (nothing: a scene root). The copy is
// complete before it joins the scene, so creation steps see every field set.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);

// Instantiates the template and returns the T on the copy's root. A template
// whose root has no T is not instantiated.
template <class T>
T* Instantiate(const Template& source, GameObject* parent = nullptr) {
  if (!source.Root().GetComponent<T>()) {
    LogError("Template " + source.Name() + " has no " + TypeName<T>() + " on its root");
    return nullptr;
  }
  GameObject* copy = Instantiate(source, parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace engine
