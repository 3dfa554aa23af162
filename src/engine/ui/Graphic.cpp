/*
 * Gives each graphic a rectangle and a material and turns its mesh into tinted screen triangles.
 * Draw has the subclass build the mesh in local space, then transforms and colours it in place
 * before handing it to emit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnCreate() {
  Rect();
}

RectTransform& Graphic::Rect() {
  auto* rect = GetComponent<RectTransform>();
  return rect ? *rect : *Owner().AddComponent<RectTransform>();
}

std::shared_ptr<UiMaterial> Graphic::MaterialForRendering() const {
  // One default shared by every graphic without its own material, so they all return the same
  // pointer.
  static const auto kDefault = std::make_shared<UiMaterial>();
  return material ? material : kDefault;
}

void Graphic::Draw(const engine::Rect& rect, const Affine2& toScreen, Color multiply,
                   UiMesh& scratch, const EmitMesh& emit) {
  // The scratch mesh is reused between draws, so what the last one left must go first.
  scratch.Clear();
  const Texture* texture = BuildMesh(rect, scratch);
  Color factor = Multiply(tint_, multiply);
  for (Vertex& v : scratch.vertices) {
    v.position = toScreen.Apply(v.position);
    v.color = Multiply(v.color, factor);
  }
  if (!scratch.indices.empty()) emit(scratch, texture);
}

}  // namespace engine
