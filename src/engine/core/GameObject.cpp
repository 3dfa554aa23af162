/*
 * Keeps the scene tree: an object owns its components and children, while its parent and engine
 * links are plain pointers back. Adding a child, moving an object or flipping its own flag leads
 * to RefreshActive, which works out whether the object is now active and, on a change, runs the
 * lifecycle steps of the components in the affected subtree. An object without an engine counts as
 * inactive, so a detached tree stays dormant until GoLive gives it one. Touched raises the
 * engine's scene version, which makes remembered FindObjectsOfType results stale.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children go first so that nothing below outlives its parent.
  children_.clear();
  components_.clear();
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  // Looked up by the component's concrete class, and only when no type was set beforehand.
  if (!raw->type_) raw->type_ = ComponentRegistry::Get().Find(typeid(*raw));
  components_.push_back(std::move(component));
  Touched();
  if (activeInHierarchy_) {
    raw->EnsureCreated();
    raw->EnsureShown();
  }
  return raw;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  Touched();
  // The engine has to be set before RefreshActive, which would otherwise find the child inactive
  // and create or show nothing.
  if (engine_) raw->GoLive(engine_);
  raw->RefreshActive();
  return raw;
}

// Passes ownership to the caller. A child leaves its parent's list, a live root is taken from the
// engine, and a parentless object outside a scene gives null.
std::unique_ptr<GameObject> GameObject::Detach() {
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_->Touched();
    parent_ = nullptr;
    return self;
  }
  return engine_ ? engine_->TakeRoot(*this) : nullptr;
}

void GameObject::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  // Shifts the later siblings down one place and keeps their order: moving B in A, B, C, D gives
  // A, C, D, B.
  std::rotate(it, it + 1, siblings.end());
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // a parent cannot move under its own descendant
  // Read while the old parent is still linked, so that the world values can be restored after the
  // move.
  Vector3 position = transform_.Position();
  float rotation = transform_.Rotation();
  Vector3 scale = transform_.LossyScale();
  std::unique_ptr<GameObject> self = Detach();
  if (!self) return;  // a detached root has no owner to move it from
  if (parent) {
    self->parent_ = parent;
    parent->children_.push_back(std::move(self));
    if (parent->engine_ && !engine_) GoLive(parent->engine_);
    parent->Touched();
  } else if (engine_) {
    engine_->roots_.push_back(std::move(self));
    Touched();
  }
  if (worldPositionStays) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    Vector3 parentScale = parent ? parent->transform_.LossyScale() : Vector3{1, 1, 1};
    // Turns world scale into local scale: 2 under a parent scaled 4 becomes 0.5. A zero parent
    // scale keeps the world value instead of dividing by it.
    auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale(
        {ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y), ratio(scale.z, parentScale.z)});
  }
  RefreshActive();
}

void GameObject::Touched() {
  if (engine_) ++engine_->sceneVersion_;
}

void GameObject::GoLive(Engine* engine) {
  engine_ = engine;
  for (auto& child : children_) child->GoLive(engine);
}

void GameObject::MarkActive(std::vector<GameObject*>& changed) {
  // A child whose own flag is off ends the descent, so its whole subtree stays inactive.
  if (!activeSelf_ || activeInHierarchy_) return;
  activeInHierarchy_ = true;
  Touched();
  changed.push_back(this);
  for (auto& child : children_) child->MarkActive(changed);
}

void GameObject::MarkInactive(std::vector<GameObject*>& changed) {
  // An inactive object has no active descendants, so the walk can stop here.
  if (!activeInHierarchy_) return;
  activeInHierarchy_ = false;
  Touched();
  changed.push_back(this);
  for (auto& child : children_) child->MarkInactive(changed);
}

// Creation steps run for the whole subtree before any object is shown, so a
// component's show step can rely on its neighbours having been created.
void GameObject::RefreshActive() {
  bool active = engine_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (active == activeInHierarchy_) return;
  std::vector<GameObject*> changed;
  if (active) {
    MarkActive(changed);
    // Parents come before their children in this list. Indexing with a fresh size each time allows
    // a step to add components, and the active check stops the loop once a step hides the object.
    for (GameObject* object : changed)
      for (size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i)
        object->components_[i]->EnsureCreated();
    for (GameObject* object : changed)
      for (size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i)
        object->components_[i]->EnsureShown();
  } else {
    MarkInactive(changed);
    for (GameObject* object : changed) {
      for (size_t i = 0; i < object->components_.size(); ++i) {
        Component& component = *object->components_[i];
        component.StopAllRoutines();
        component.Hide();
      }
    }
  }
}

}  // namespace engine
