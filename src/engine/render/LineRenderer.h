#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

namespace engine {

class Material;
template <class T>
class FieldList;

// A width-varying strip through a list of points, coloured from start to end.
class LineRenderer : public Renderable {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;  // false: positions are local to the object
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  std::vector<Vector2> widthCurve;  // (t along the line, width factor) keys; empty: 1
  Color startColor;
  Color endColor;
  std::shared_ptr<Material> material;  // nothing: a plain soft-edged stroke
  int numCapVertices = 4;              // round ends; 0 for square ends
  bool loop = false;

  static void Describe(FieldList<LineRenderer>& f);

  int PositionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : count); }
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  void SetMaterial(std::shared_ptr<Material> m) { material = std::move(m); }
  // Width at a fraction t of the line's length.
  float WidthAt(float t) const;

  void Submit(DrawList& list) override;
};

}  // namespace engine
