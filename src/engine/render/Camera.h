#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Engine;
class RenderTexture;
template <class T>
class FieldList;

// An orthographic camera looking along +z at the z = 0 plane. Screen points
// are in pixels of its target, origin at the bottom-left corner, y up; their z
// is the distance in front of the camera.
class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Nothing };

  float orthographicSize = 5;  // half the view height, in world units
  Color backgroundColor{0.49f, 0.78f, 0.89f, 1};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  LayerMask cullingMask = LayerMask::Everything();
  float depth = 0;                               // cameras draw from low to high depth
  std::shared_ptr<RenderTexture> targetTexture;  // nothing: the screen

  static void Describe(FieldList<Camera>& f);

  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float size) { orthographicSize = size; }

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;  // width / height of the target

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // World units to target pixels (y down), as the draw list wants it.
  Affine2 WorldToPixels() const;

  // Draws the scene once, now, into targetTexture (or the screen). Opens the
  // renderer if the app has none yet.
  void Render();

  // The active camera tagged "MainCamera", else the first active camera.
  static Camera* Main();
  static Camera* Main(const Engine& engine);
};

}  // namespace engine
