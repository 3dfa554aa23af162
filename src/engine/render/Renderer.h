#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

class Camera;
class GraphicsDevice;
class RenderTexture;
class ScreenOverlay;

// What the last drawn frame cost.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int renderables = 0;
};

// Draws the scene through the graphics device. The app creates it only when
// something is to be seen: a window run makes it first and it draws every
// frame; a headless run makes it on the first capture, and then draws only
// when a capture asks.
class Renderer : public FrameSystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  bool Ready() const { return device_ != nullptr; }
  GraphicsDevice* Device() const { return device_.get(); }

  void Render() override;
  void EndFrame() override;

  // Every camera that draws to the screen, by depth, then the overlays.
  // Returns the stats of this drawing.
  FrameStats DrawScreen();
  // One camera into its target texture (or the screen).
  FrameStats DrawCamera(Camera& camera);
  // Fills list with what camera sees, sorted; no GPU work. Returns the
  // number of renderables drawn.
  int Collect(Camera& camera, DrawList& list);

  // The screen as drawn now, for rect (y up; an empty rect: the whole screen).
  std::optional<Image> CaptureScreen(RectInt rect = {});
  // Writes it as an RGB PNG file; false (logged) on failure.
  bool CaptureScreenToPng(const std::filesystem::path& file, RectInt rect = {});
  // Reads back pixels of a render texture a camera has drawn into.
  std::optional<Image> ReadPixels(RenderTexture& texture, RectInt rect = {});

  void AddOverlay(ScreenOverlay* overlay);
  void RemoveOverlay(ScreenOverlay* overlay);

  // Stats of the last frame drawn to the screen or a target.
  const FrameStats& Stats() const { return stats_; }

 private:
  FrameStats Submit(const DrawList& list);

  Engine& engine_;
  std::unique_ptr<GraphicsDevice> device_;
  std::vector<ScreenOverlay*> overlays_;
  DrawList list_;
  FrameStats stats_;
  bool presentPending_ = false;
};

}  // namespace engine
