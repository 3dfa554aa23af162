/*
 * Moves the content by comparing its bounds with the viewport's rectangle, both in viewport space.
 * Dragging, gliding and setting a position each work out an offset there and hand it to
 * MoveContent, which drops the disabled axes and converts the rest for the content's parent. The
 * late update measures velocity during a drag and spends it afterwards, so lastMin_ has to be
 * refreshed at the end of each update.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::Describe(FieldList<ScrollRect>& f) {
  DescribeScroll(f);
}

// Falls back to the owner's own rectangle and adds one when there is none, so even a query can
// change the object.
RectTransform& ScrollRect::Viewport() {
  if (viewport) return *viewport;
  auto* own = GetComponent<RectTransform>();
  return own ? *own : *Owner().AddComponent<RectTransform>();
}

Vector2 ScrollRect::ViewportPoint(Vector2 screen) {
  return Inverse(Viewport().LocalToScreen()).Apply(screen);
}

ScrollRect::Bounds ScrollRect::ContentBounds() {
  Affine2 toViewport = Compose(Inverse(Viewport().LocalToScreen()), content->LocalToScreen());
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (Vector2 p : Corners(content->GetRect(), toViewport)) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// The delta is a direction, not a point: subtracting the mapped origin removes the translation.
// With a viewport scale of 2 and a parent scale of 4 on screen, a delta of 10 becomes 5.
void ScrollRect::MoveContent(Vector2 delta) {
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta == Vector2{}) return;
  GameObject* parent = content->Owner().Parent();
  Affine2 toParent = Viewport().LocalToScreen();
  if (parent) toParent = Compose(Inverse(RectTransform::ObjectToScreen(*parent)), toParent);
  Vector2 moved = toParent.Apply(delta) - toParent.Apply({});
  Transform& transform = content->GetTransform();
  transform.SetLocalPosition(transform.LocalPosition() + Vector3(moved));
}

Vector2 ScrollRect::ClampOffset() {
  if (movementType != MovementType::Clamped) return {};
  Rect view = Viewport().GetRect();
  Bounds b = ContentBounds();
  auto axis = [](float viewMin, float viewMax, float min, float max) {
    // The two offsets would align the low edges and the high edges; the one nearest to zero within
    // their range is the smallest valid move. For a view of 0..100, content at 20..320 gives -20
    // and -220, so it moves by -20. Content at -50..250 gives 50 and -150, so it stays. Sorting
    // the two makes this work for content smaller than the view too.
    float a = viewMin - min, c = viewMax - max;
    return std::clamp(0.0f, std::min(a, c), std::max(a, c));
  };
  return {axis(view.x, view.Max().x, b.min.x, b.max.x),
          axis(view.y, view.Max().y, b.min.y, b.max.y)};
}

Vector2 ScrollRect::NormalizedPosition() {
  if (!content) return {};
  Rect view = Viewport().GetRect();
  Bounds b = ContentBounds();
  auto axis = [](float viewMin, float viewSize, float min, float max) {
    float hidden = (max - min) - viewSize;
    // With content as large as the view the division would blow up, so the answer is one of the
    // ends.
    if (std::fabs(hidden) < 1e-4f) return viewMin > min ? 1.0f : 0.0f;
    return (viewMin - min) / hidden;
  };
  return {axis(view.x, view.width, b.min.x, b.max.x), axis(view.y, view.height, b.min.y, b.max.y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  if (!content) return;
  Rect view = Viewport().GetRect();
  Bounds b = ContentBounds();
  auto axis = [](float n, float viewMin, float viewSize, float min, float max) {
    float hidden = (max - min) - viewSize;
    // Inverse of NormalizedPosition: for a view of 0..100 and 300 of content, 0.25 hides 50 below
    // the view and puts the content's low edge at -50. Values outside 0..1 are not limited here.
    return viewMin - n * hidden - min;
  };
  MoveContent({axis(value.x, view.x, view.width, b.min.x, b.max.x),
               axis(value.y, view.y, view.height, b.min.y, b.max.y)});
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(Vector2 screen) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  pointerStart_ = ViewportPoint(screen);
  contentStart_ = ContentBounds().min;
  lastMin_ = contentStart_;
  onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(Vector2 screen) {
  if (!dragging_ || !content) return;
  // Measured from the start of the drag, not from the last event, so rounding does not add up, and
  // content held at an edge stays until the pointer has come back as far as it overshot.
  Vector2 wanted = contentStart_ + (ViewportPoint(screen) - pointerStart_);
  MoveContent(wanted - ContentBounds().min);
  MoveContent(ClampOffset());
}

void ScrollRect::OnEndDrag(Vector2) {
  dragging_ = false;
}

void ScrollRect::OnLateUpdate() {
  if (!content) return;
  float dt = GetEngine().GetTime().UnscaledDeltaTime();
  // A zero step would divide by zero in the velocity below.
  if (dt <= 0) return;
  Vector2 min = ContentBounds().min;
  if (dragging_) {
    // Smoothed, so the glide follows the last moments of the drag.
    Vector2 now = (min - lastMin_) / dt;
    velocity_ = Vector2::Lerp(velocity_, now, std::min(1.0f, dt * 10));
  } else if (inertia && velocity_ != Vector2{}) {
    // The power makes the slowdown independent of the frame rate: at 0.135, half a second keeps
    // about 0.37 of the speed. Below one unit per second the glide ends.
    velocity_ *= std::pow(decelerationRate, dt);
    if (velocity_.Magnitude() < 1) velocity_ = {};
    MoveContent(velocity_ * dt);
    Vector2 clamp = ClampOffset();
    // A correction means this axis has hit its edge, so its speed is dropped while the other axis
    // glides on.
    if (clamp.x != 0) velocity_.x = 0;
    if (clamp.y != 0) velocity_.y = 0;
    MoveContent(clamp);
  } else {
    velocity_ = {};
    // Even at rest the content is brought back into bounds, for instance after its size or the
    // viewport's has changed.
    MoveContent(ClampOffset());
  }
  lastMin_ = ContentBounds().min;
}

}  // namespace engine
