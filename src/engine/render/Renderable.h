#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

// A component that draws into the world: sprites, lines, particles, skeletons.
// Cameras draw the active ones whose object layer they see, by sorting layer,
// then order in layer, then scene order.
class Renderable : public Component {
 public:
  int sortingLayer = 0;  // editor-set: lower layers draw first
  int sortingOrder = 0;  // editor-set: order within the layer

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }

  // Appends this frame's triangles in world units; the list maps them to pixels.
  virtual void Submit(DrawList& list) = 0;
};

// Adds the sorting fields to a renderable type's editor-set fields.
template <class T, class List>
void DescribeSorting(List& f) {
  f.Field("sortingLayer", static_cast<int T::*>(&T::sortingLayer))
      .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder));
}

// Something drawn over every camera in screen pixels (y up): the UI canvas.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual void DrawOverlay(DrawList& screenPixels) = 0;
};

}  // namespace engine
