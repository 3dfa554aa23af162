#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderable.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Component;
class Graphic;

// The canvases of the scene: their layout, drawing, raycasts and pointer input.
// The engine's Service<UiSystem>(), made by the first canvas shown. Layout,
// raycasts and clicks are computation only; drawing happens when the Renderer
// exists, as one screen overlay that draws every root canvas.
//
// Each frame, after Input has taken the frame's events, a press is raycast: if
// it lands on a raycast target the press is taken by the UI until its release,
// and goes to the nearest PointerHandler (a Button) at or above the element
// hit; moving 10 pixels starts a drag on the nearest DragHandler (a ScrollRect),
// which cancels the press of any other handler.
class UiSystem : public FrameSystem, public ScreenOverlay {
 public:
  static constexpr float kDragThreshold = 10;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // Every raycast target under the point, the topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screen);
  // True from the frame a press lands on the UI to the frame it is released.
  bool PressTakenByUi() const { return pressTaken_; }

  void BeginFrame() override;
  void Render() override { AttachToRenderer(); }
  void DrawOverlay(DrawList& screenPixels) override;

  struct Node;
  // Where the masks above an object let it show, and the box around that.
  struct Clip {
    explicit Clip(ConvexPolygon polygon);
    ConvexPolygon area;
    Vector2 low, high;
  };

 private:
  struct Visit;
  std::vector<Canvas*> SortedRootCanvases();
  std::shared_ptr<const std::vector<Node>> TreeOf(Canvas& canvas);
  template <class OnGraphic>
  void Walk(Canvas& canvas, OnGraphic& onGraphic);
  void AttachToRenderer();
  void HandlePointer();
  template <class Handler>
  Ref<Component> HandlerAbove(Graphic* hit) const;

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  bool attached_ = false;
  bool pressTaken_ = false;
  bool tracking_ = false;
  bool dragging_ = false;
  Vector2 pressPosition_;
  Ref<Component> pressHandler_;
  Ref<Component> dragHandler_;
  UiMesh mesh_, clipped_;
  UiBatcher batcher_;
  uint64_t treesVersion_ = UINT64_MAX;
  std::unordered_map<Canvas*, std::shared_ptr<const std::vector<Node>>> trees_;
};

// The UI raycast behind the game's "is the pointer over the UI" check: the
// topmost active raycast target at a screen point, or nothing.
Graphic* UiRaycast(Engine& engine, Vector2 screen);

}  // namespace engine
