/*
 * Centres an item by measuring how far it lies from the viewport's centre and turning that
 * distance into a change of the scroll view's normalised position. Both centres are converted to
 * world space and then into the scroll view's local space, so they can be subtracted even under
 * different parents.
 */
#include "ui/ScrollRectExtension.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
// How far one normalised unit scrolls; nothing when the content is no larger
// than the view on that axis, where there is nowhere to scroll.
float ScrollRange(float content, float view) {
  return content - view;
}
}  // namespace

engine::Vector3 ScrollRectExtension::GetWidgetWorldPoint(engine::RectTransform& target) {
  engine::Rect rect = target.GetRect();
  engine::Vector2 pivot = target.Pivot();
  engine::Transform& transform = target.GetTransform();
  // The local position marks the pivot, so the offset moves it to the centre: a pivot x of 0 on a
  // width of 100 adds 50. The result is in the parent's space, hence the parent's transform.
  engine::Vector3 centre =
      transform.LocalPosition() +
      engine::Vector3{(0.5f - pivot.x) * rect.width, (0.5f - pivot.y) * rect.height, 0};
  engine::Transform* parent = transform.Parent();
  return parent ? parent->TransformPoint(centre) : centre;
}

engine::Vector3 ScrollRectExtension::GetWorldPointInWidget(engine::RectTransform& target,
                                                           engine::Vector3 worldPoint) {
  return target.GetTransform().InverseTransformPoint(worldPoint);
}

void ScrollRectExtension::CenterOnItem(engine::ScrollRect& mScrollRect,
                                       engine::RectTransform& target) {
  auto* self = mScrollRect.GetComponent<engine::RectTransform>();
  if (!self || !mScrollRect.content) return;
  engine::RectTransform& rect = *self;
  engine::Vector3 item = GetWorldPointInWidget(rect, GetWidgetWorldPoint(target));
  engine::Vector3 view = GetWorldPointInWidget(rect, GetWidgetWorldPoint(mScrollRect.Viewport()));
  engine::Vector3 difference = view - item;
  // A locked axis keeps its current position.
  if (!mScrollRect.horizontal) difference.x = 0;
  if (!mScrollRect.vertical) difference.y = 0;

  engine::Rect content = mScrollRect.content->GetRect();
  engine::Rect own = rect.GetRect();
  engine::Vector2 position = mScrollRect.NormalizedPosition();
  float rangeX = ScrollRange(content.width, own.width);
  float rangeY = ScrollRange(content.height, own.height);
  // Subtracts because the content moves against the scroll position. Content 1000 wide in a 400
  // view has a range of 600; an item 150 right of centre gives a difference of -150 and adds 0.25.
  // Equal sizes give a range of 0, and the test avoids dividing by it.
  if (rangeX != 0) position.x -= difference.x / rangeX;
  if (rangeY != 0) position.y -= difference.y / rangeY;
  // Items near an end stop short of the centre, since the position may not leave 0 to 1 unless
  // movement is unrestricted.
  if (mScrollRect.movementType != engine::ScrollRect::MovementType::Unrestricted) {
    position.x = std::clamp(position.x, 0.0f, 1.0f);
    position.y = std::clamp(position.y, 0.0f, 1.0f);
  }
  mScrollRect.SetNormalizedPosition(position);
}
