#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderable.h"
#include "engine/tween/Fadable.h"

namespace engine {

class Sprite;
template <class T>
class FieldList;

// Draws a sprite at its object's transform, tinted by colour.
class SpriteRenderer : public Renderable, public Fadable {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;

  float Alpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }
  bool flipX = false;
  bool flipY = false;
  Vector2 size{0, 0};  // drawn size in world units; zero: the sprite's own size

  static void Describe(FieldList<SpriteRenderer>& f);

  void Submit(DrawList& list) override;
};

}  // namespace engine
