#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

class Camera;
class RectTransform;

// The root of a UI tree, drawn over every camera in screen pixels and in
// hierarchy order. Canvases draw by sortingOrder (higher on top), then in the
// order they were shown. The canvas drives its own transform and rectangle:
// centred on the screen, scaled by its CanvasScaler, its rectangle the screen
// divided by the scale. A canvas inside another canvas is part of that tree.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Kept for the camera mode; both modes draw over the cameras in screen pixels.
  Ref<Camera> worldCamera;

  bool IsRootCanvas() const;
  float ScaleFactor() const { return scaleFactor_; }
  // Fits the canvas to the screen; the UI system does it before each use.
  void Layout();
  RectTransform& Rect();

  static void Describe(FieldList<Canvas>& f);

 protected:
  void OnCreate() override { Layout(); }
  void OnShow() override;
  void OnHide() override;

 private:
  float scaleFactor_ = 1;
};

template <>
struct EnumNames<Canvas::RenderMode> {
  static constexpr std::array<std::pair<std::string_view, Canvas::RenderMode>, 2> values{
      {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
       {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera}}};
};

}  // namespace engine
