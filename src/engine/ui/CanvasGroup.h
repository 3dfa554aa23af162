#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Fadable.h"

namespace engine {

// Settings for a whole UI subtree: alpha multiplies down the tree; a group that
// is not interactable disables the buttons below it; one that does not block
// raycasts lets pointer presses through its subtree. Alpha alone does not stop
// raycasts: a group faded to 0 still catches presses until it blocks nothing.
class CanvasGroup : public Component, public Fadable {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }

  static void Describe(FieldList<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};

}  // namespace engine
