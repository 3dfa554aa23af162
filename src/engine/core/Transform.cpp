/*
 * Works out world placement on demand by walking up the parents. No world value is stored, so a
 * change to a parent shows in its children at the next read, at the cost of one step per ancestor.
 * Points pass outwards through Apply and inwards through Unapply, while the hierarchy itself is
 * asked of the owning GameObject.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Shares the owner's token, so a Ref to a Transform goes empty together with its GameObject.
std::weak_ptr<void> Transform::LifeToken() const { return owner_.LifeToken(); }

Transform* Transform::Parent() const {
  GameObject* parent = owner_.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_.SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(owner_.Children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = owner_.Children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[index]->GetTransform();
}

// Takes one name per round and goes to the first direct child that bears it. There is no going
// back: if the first "Arm" has no "Hand", a second "Arm" is not tried. An empty path gives this
// transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : current->owner_.Children()) {
      if (child->Name() == name) {
        next = &child->GetTransform();
        break;
      }
    }
    current = next;
  }
  return const_cast<Transform*>(current);
}

// Scales, then rotates, then moves. (1, 0) with scale 2, 90 degrees and offset (5, 0) becomes (2,
// 0), then (0, 2), then (5, 2).
static Vector3 Apply(Vector3 p, float degrees, Vector3 scale, Vector3 offset) {
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  float x = p.x * scale.x, y = p.y * scale.y;
  return {c * x - s * y + offset.x, s * x + c * y + offset.y, p.z * scale.z + offset.z};
}

// Undoes Apply in reverse order: (5, 2) with the same values goes to (0, 2), then (2, 0), then (1,
// 0).
static Vector3 Unapply(Vector3 p, float degrees, Vector3 scale, Vector3 offset) {
  float r = -degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  float x = p.x - offset.x, y = p.y - offset.y;
  // Keeps a scale of 0 from dividing by zero; the result is then huge, as 1 becomes 1e12.
  auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1e-12f : v; };
  return {(c * x - s * y) / safe(scale.x), (s * x + c * y) / safe(scale.y),
          (p.z - offset.z) / safe(scale.z)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = Apply(local, localRotation_, localScale_, localPosition_);
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(p) : p;
}

// The outermost parent is undone first, the reverse of the order in TransformPoint.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* parent = Parent();
  Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return Unapply(inParent, localRotation_, localScale_, localPosition_);
}

// Applies the rotation only, so the length is kept and neither position nor scale matters.
Vector2 Transform::TransformDirection(Vector2 local) const {
  float r = Rotation() * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * local.x - s * local.y, s * local.x + c * local.y};
}

Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

// A plain sum of degrees that is not wrapped: 350 under a parent at 20 reads as 370.
float Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* parent = Parent();
  localRotation_ = parent ? worldDegrees - parent->Rotation() : worldDegrees;
}

Vector3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  if (!parent) return localScale_;
  Vector3 p = parent->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

}  // namespace engine
