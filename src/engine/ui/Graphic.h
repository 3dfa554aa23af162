#pragma once

#include <functional>

#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/Fadable.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiMaterial.h"

namespace engine {

class RectTransform;
class Texture;

// Something the canvas draws in its object's rectangle, and a raycast target
// unless raycastTarget is off. The UI object gets a RectTransform when it has none.
class Graphic : public Component, public Fadable {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Set in code; nothing: the canvas's default (drawn inside the masks above).
  std::shared_ptr<UiMaterial> material;

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  float Alpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }

  // A multiplier over color that buttons set for their pressed and disabled looks.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  RectTransform& Rect();

  // The material the canvas draws this graphic with.
  virtual std::shared_ptr<UiMaterial> MaterialForRendering() const;
  // Appends the graphic's triangles in its own space (the rectangle's space),
  // coloured by color; returns the texture they sample (nothing: plain colour).
  virtual const Texture* BuildMesh(const engine::Rect& rect, UiMesh& mesh) = 0;
  // Triangles in screen pixels and the texture they sample, handed on for drawing.
  using EmitMesh = std::function<void(const UiMesh&, const Texture*)>;
  // Draws through the canvas, one mesh per texture; Text overrides it to draw glyphs.
  virtual void Draw(const engine::Rect& rect, const Affine2& toScreen, Color multiply,
                    UiMesh& scratch, const EmitMesh& emit);

 protected:
  void OnCreate() override;

 private:
  Color tint_{1, 1, 1, 1};
};

// Adds the Graphic fields to a graphic type's editor-set fields.
template <class T, class List>
void DescribeGraphic(List& f) {
  f.Field("color", static_cast<Color T::*>(&T::color))
      .Field("raycastTarget", static_cast<bool T::*>(&T::raycastTarget));
}

inline Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
