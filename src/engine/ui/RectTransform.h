#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

// The rectangle of a UI object, placed by anchors in its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle; the rectangle's size is the
// anchored span plus sizeDelta, and pivot is the point (fractions of its own
// size) that sits at the object's local position.
//
// The object's Transform holds the offset: its local position is the one source
// of truth, so tweens that move the transform move the rectangle. The anchored
// position is read from it: local position minus the anchor reference point,
// which is where the anchors and the pivot put the pivot in the parent's
// rectangle. When a parent's rectangle changes size (a new screen size, a new
// sizeDelta) its children keep their anchored positions. The editor-set
// "anchoredPosition" is the authored offset, applied when the rectangle is first
// placed under its parent (on creation or first use); afterwards it mirrors the
// offset of the last layout. Under a parent without a RectTransform the parent's
// rectangle is empty, at the parent's origin.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 value);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value);
  Vector2 AnchoredPosition();
  void SetAnchoredPosition(Vector2 value);
  // Lays the subtree out again in the parent's rectangle, keeping the anchored
  // position: for a rectangle just moved under another parent.
  void Relayout();
  // Sets the size along one axis, whatever the anchors span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in the object's own space (the pivot at the origin).
  Rect GetRect();
  // The rectangle in the parent's space, ignoring this object's rotation and scale.
  Rect RectInParent();
  // Own space to screen pixels (y up), through every transform up to the canvas.
  Affine2 LocalToScreen() const { return ObjectToScreen(Owner()); }
  static Affine2 ObjectToScreen(const GameObject& object);
  // Corners in screen pixels, counter-clockwise from the bottom-left.
  std::vector<Vector2> ScreenCorners();
  bool ContainsScreenPoint(Vector2 screen);

  static void Describe(FieldList<RectTransform>& f);

 protected:
  void OnCreate() override { Place(); }

 private:
  // Changes fields while the anchored position stays, then lays out the subtree.
  template <class Change>
  void Keep(Change change);
  void Place();
  void Refit(Vector2 anchored);
  RectTransform* ParentRect() const;
  Rect ComputeRect() const;
  Vector2 ReferencePoint() const;
  std::vector<RectTransform*> ChildRects() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_;
  Rect rect_;
  bool placed_ = false;
};

}  // namespace engine
