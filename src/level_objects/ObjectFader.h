/*
 * Declares a one-shot fader whose two public fades share one private method and one flag.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

// Fades sprites and skeletons in or out, once in the object's life.
class ObjectFader : public engine::Component {
 public:
  // While this is false a fade call does nothing and does not use up the single fade.
  bool enableFade = false;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
  std::vector<engine::Ref<engine::SkeletonAnimation>> skeletonAnimations;

  static void Describe(engine::FieldList<ObjectFader>& f);

  void FadeIn(float duration);
  void FadeOut(float duration);
  bool IsFaded() const { return isFaded; }

 private:
  void Fade(float spriteAlpha, float skeletonStartAlpha, float duration);

  // Set when a fade starts, not when it ends, and by a fade in as well as a fade out.
  bool isFaded = false;
};
