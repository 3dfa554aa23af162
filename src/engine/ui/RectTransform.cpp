/*
 * Computes rectangles from anchors and keeps them in step with the transforms. Place does the
 * first layout, parents before children; later changes to anchors, pivot or size go through Keep,
 * which saves the anchored position, makes the change and has Refit carry it down the subtree.
 * rect_ caches the result, while the offset is read back from the transform's local position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Describe(FieldList<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

RectTransform* RectTransform::ParentRect() const {
  // Only the direct parent counts: an object without a RectTransform in between cuts the chain.
  GameObject* parent = Owner().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

std::vector<RectTransform*> RectTransform::ChildRects() const {
  std::vector<RectTransform*> children;
  for (const auto& child : Owner().Children())
    if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
  return children;
}

Rect RectTransform::ComputeRect() const {
  RectTransform* parent = ParentRect();
  Vector2 parentSize = parent ? parent->rect_.Size() : Vector2{};
  Vector2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  // With a parent 800 wide, anchors 0 to 1 and sizeDelta -100, the width is 700; pivot 0.5 then
  // puts the left edge at -350.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ReferencePoint() const {
  RectTransform* parent = ParentRect();
  if (!parent) return {};
  const Rect& p = parent->rect_;
  // The pivot picks the point between the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4
  // of the parent's size.
  Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                 anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {p.x + p.width * anchor.x, p.y + p.height * anchor.y};
}

void RectTransform::Place() {
  if (placed_) return;
  placed_ = true;
  // ComputeRect reads the parent's cached rect_ directly, so the parent must be placed first.
  if (RectTransform* parent = ParentRect()) parent->Place();
  rect_ = ComputeRect();
  Vector3 local = GetTransform().LocalPosition();
  Vector2 at = ReferencePoint() + anchoredPosition_;
  // The local z is kept; layout decides only x and y.
  GetTransform().SetLocalPosition({at.x, at.y, local.z});
}

void RectTransform::Refit(Vector2 anchored) {
  // Each child's offset is measured from this rect_, so it must be read before rect_ changes.
  // Children not placed yet are skipped: they apply their authored offset when first placed.
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  for (RectTransform* child : ChildRects())
    if (child->placed_) kept.emplace_back(child, child->AnchoredPosition());
  rect_ = ComputeRect();
  Vector3 local = GetTransform().LocalPosition();
  Vector2 at = ReferencePoint() + anchored;
  GetTransform().SetLocalPosition({at.x, at.y, local.z});
  anchoredPosition_ = anchored;
  for (auto& [child, position] : kept) child->Refit(position);
}

template <class Change>
void RectTransform::Keep(Change change) {
  // Placing first applies the authored offset. The position is then read before the change,
  // because new anchors or a new pivot would move the reference point it is measured from.
  Place();
  Vector2 anchored = AnchoredPosition();
  change();
  Refit(anchored);
}

void RectTransform::Relayout() {
  Keep([] {});
}

void RectTransform::SetAnchorMin(Vector2 value) {
  if (value != anchorMin_) Keep([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
  if (value != anchorMax_) Keep([&] { anchorMax_ = value; });
}

void RectTransform::SetPivot(Vector2 value) {
  if (value != pivot_) Keep([&] { pivot_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  if (value != sizeDelta_) Keep([&] { sizeDelta_ = value; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  RectTransform* parent = ParentRect();
  Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2{};
  Vector2 delta = sizeDelta_;
  // Solves the size formula for sizeDelta: under a parent 400 wide with anchors spanning 0.5, a
  // size of 300 needs a delta of 100.
  if (axis == Axis::Horizontal)
    delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(delta);
}

Vector2 RectTransform::AnchoredPosition() {
  Place();
  // Read from the transform each time, so a move made by a tween is picked up; the field is only a
  // copy.
  anchoredPosition_ = GetTransform().LocalPosition().XY() - ReferencePoint();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  // Placing later would overwrite the position set here. Children need no refit, since the size
  // stays the same and they move with the transform.
  Place();
  anchoredPosition_ = value;
  Vector3 local = GetTransform().LocalPosition();
  Vector2 at = ReferencePoint() + value;
  GetTransform().SetLocalPosition({at.x, at.y, local.z});
}

Rect RectTransform::GetRect() {
  Place();
  return rect_;
}

Rect RectTransform::RectInParent() {
  Rect rect = GetRect();
  Vector2 at = GetTransform().LocalPosition().XY();
  return {rect.x + at.x, rect.y + at.y, rect.width, rect.height};
}

Affine2 RectTransform::ObjectToScreen(const GameObject& start) {
  Affine2 map;
  for (const GameObject* object = &start; object; object = object->Parent()) {
    // Goes from the object outwards: each ancestor's transform is applied after those gathered so
    // far.
    map = Compose(LocalAffine(object->GetTransform()), map);
    // The canvas's own transform places it on the screen; what holds it does not count.
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
  }
  return map;
}

std::vector<Vector2> RectTransform::ScreenCorners() {
  return Corners(GetRect(), LocalToScreen());
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) {
  // Takes the point into the rectangle's own space, so rotated and scaled rectangles are tested
  // exactly.
  return GetRect().Contains(Inverse(LocalToScreen()).Apply(screen));
}

}  // namespace engine
