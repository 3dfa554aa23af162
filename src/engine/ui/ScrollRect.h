#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/SceneEvent.h"

namespace engine {

class RectTransform;

// A scroll view: dragging moves content inside viewport (the scroll view's own
// rectangle by default) on the enabled axes, then it glides on with inertia.
// Clamped movement keeps the content covering the viewport (or inside it, when
// smaller). It runs on real time, so it scrolls while game time is frozen.
// The normalised position is 0 with the content's left or bottom edge at the
// viewport's, 1 with its right or top edge at the viewport's.
class ScrollRect : public Component, public DragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  SceneEvent onBeginDrag;

  Vector2 NormalizedPosition();
  void SetNormalizedPosition(Vector2 value);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  RectTransform& Viewport();

  void OnBeginDrag(Vector2 screen) override;
  void OnDrag(Vector2 screen) override;
  void OnEndDrag(Vector2 screen) override;

  static void Describe(FieldList<ScrollRect>& f);
  // The scroll view's editor-set fields, for types built on it.
  template <class T>
  static void DescribeScroll(FieldList<T>& f);

 protected:
  void OnLateUpdate() override;
  void OnHide() override { dragging_ = false; }

 private:
  struct Bounds {
    Vector2 min, max;
  };
  Bounds ContentBounds();  // in the viewport's space
  Vector2 ViewportPoint(Vector2 screen);
  void MoveContent(Vector2 viewportDelta);
  Vector2 ClampOffset();  // how far the content must move to be in bounds

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 lastMin_;
  Vector2 velocity_;
};

template <class T>
void ScrollRect::DescribeScroll(FieldList<T>& f) {
  f.Field("content", static_cast<Ref<RectTransform> T::*>(&T::content))
      .Field("viewport", static_cast<Ref<RectTransform> T::*>(&T::viewport))
      .Field("horizontal", static_cast<bool T::*>(&T::horizontal))
      .Field("vertical", static_cast<bool T::*>(&T::vertical))
      .Field("movementType", static_cast<MovementType T::*>(&T::movementType))
      .Field("inertia", static_cast<bool T::*>(&T::inertia))
      .Field("decelerationRate", static_cast<float T::*>(&T::decelerationRate))
      .Field("onBeginDrag", static_cast<SceneEvent T::*>(&T::onBeginDrag));
}

template <>
struct EnumNames<ScrollRect::MovementType> {
  static constexpr std::array<std::pair<std::string_view, ScrollRect::MovementType>, 2> values{
      {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
       {"Clamped", ScrollRect::MovementType::Clamped}}};
};

}  // namespace engine
