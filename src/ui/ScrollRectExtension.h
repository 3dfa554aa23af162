#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// Scrolls a scroll view so that an item of its content is centred.
class ScrollRectExtension {
 public:
  static void CenterOnItem(engine::ScrollRect& mScrollRect, engine::RectTransform& target);
  // The world position of a rectangle's centre.
  static engine::Vector3 GetWidgetWorldPoint(engine::RectTransform& target);
  static engine::Vector3 GetWorldPointInWidget(engine::RectTransform& target,
                                               engine::Vector3 worldPoint);
};
