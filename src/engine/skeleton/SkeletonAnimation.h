#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Renderable.h"
#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

class Sprite;

// An animated skeleton in the world, drawn by the cameras like any renderable;
// one skeleton unit is one world unit.
class SkeletonAnimation : public Renderable, public SkeletonComponent {
 public:
  using Object::LifeToken;  // both bases offer it; they agree
  Color color;  // editor-set: the skeleton's colour when it is built

  static void Describe(FieldList<SkeletonAnimation>& f) {
    DescribeShared(f);
    DescribeSorting<SkeletonAnimation>(f);
  }

  void Submit(DrawList& list) override;

 protected:
  const Component& Host() const override { return *this; }
  Color InitialColor() const override { return color; }

  void OnCreate() override { CreateSkeleton(); }
  void OnUpdate() override { UpdateOnFrame(); }

 private:
  const Texture* TextureOf(std::string_view sprite);

  SkeletonDrawList drawables_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  // Sprites by name, a missing one remembered as nothing so it is reported once.
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
