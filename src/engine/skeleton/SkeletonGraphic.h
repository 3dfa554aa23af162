#pragma once

#include "engine/skeleton/SkeletonComponent.h"
#include "engine/ui/Graphic.h"

namespace engine {

// An animated skeleton on a UI canvas, drawn by the canvas in its place in
// the hierarchy (inside masks and canvas groups like any graphic), in canvas
// units. Its colour is the skeleton's colour when it is built. The canvas
// draws one texture per graphic, so it draws the skeleton's vector shapes;
// sprite attachments belong in the world's SkeletonAnimation.
class SkeletonGraphic : public Graphic, public SkeletonComponent {
 public:
  using Object::LifeToken;  // both bases offer it; they agree
  // Editor-set: canvas units per skeleton unit.
  float pixelsPerUnit = 100;

  static void Describe(FieldList<SkeletonGraphic>& f) {
    DescribeShared(f);
    f.Field("raycastTarget", static_cast<bool SkeletonGraphic::*>(&SkeletonGraphic::raycastTarget));
    f.Field("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit);
  }

  const Texture* BuildMesh(const engine::Rect& rect, UiMesh& mesh) override;

 protected:
  const Component& Host() const override { return *this; }
  Color InitialColor() const override { return color; }
  float UnitScale() const override { return pixelsPerUnit; }

  void OnCreate() override {
    Graphic::OnCreate();
    CreateSkeleton();
  }
  void OnUpdate() override { UpdateOnFrame(); }

 private:
  SkeletonDrawList drawables_;
};

}  // namespace engine
