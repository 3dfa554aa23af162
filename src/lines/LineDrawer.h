#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/ComponentRegistry.h"

// The straight preview of the stroke under way, yellow while valid and red
// while too short, and the test for forbidden layers along it.
class LineDrawer : public engine::Component {
 public:
  engine::Color defaultColor{1, 0.92156863f, 0.015686275f, 1};
  engine::Color invalidColor{1, 0, 0, 1};
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::LineRenderer> lineBouder;  // the border along the same points
  engine::Vector3 startPoint;
  bool isDrawing = false;
  engine::Vector3 oldPoint;  // where the draw sound was last started

  void MouseDown();
  void MouseEnter();
  void MouseUp();
  void SetDefaultColor();
  void SetInvalidColor();
  void DrawLine(engine::Vector3 start, engine::Vector3 end);
  engine::Vector3 GetMousePosition() const;
  // A collider of the mask on the segment, or around start when start == end.
  bool CheckLayerCollision2D(engine::Vector2 start, engine::Vector2 end,
                             engine::LayerMask layerMask);

  static void Describe(engine::FieldList<LineDrawer>& f);

 protected:
  void OnFirstFrame() override;
};
