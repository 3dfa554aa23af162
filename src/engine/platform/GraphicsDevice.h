#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/platform/FullscreenSwitch.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Log;
class Texture;

// SDL's GPU renderer, drawing into a window or, headless, into an offscreen
// target on the offscreen video driver (EGL, Mesa's software OpenGL). SDL's
// plain software renderer is the last fallback.
class GraphicsDevice {
 public:
  struct Options {
    bool window = false;
    std::string title = "Ferrowick";
    std::string icon;               // image file for the window's icon; none: the system's
    int width = 540, height = 960;  // window size in points, or offscreen pixels
    bool vsync = true;
  };

  // Nothing when no renderer at all could be made (logged).
  static std::unique_ptr<GraphicsDevice> Open(const Options& options, Log& log);
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  const std::string& DriverName() const { return driverName_; }
  bool HasWindow() const { return onScreen_; }
  SDL_Window* Window() const { return window_; }
  // Pixels of the screen: the window's drawable size (high-DPI) or the offscreen size.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // Follows a resized window; the offscreen target takes the given size.
  void Resize(int width, int height);
  void ToggleFullscreen();
  // In a window: takes the drawable's current size and fits the viewport to
  // it; true when the size changed.
  bool FollowWindow();

  // Draws into target (nothing: the screen) from now on.
  void BeginTarget(const Texture* target);
  void Clear(Color color);
  // Returns the number of draw calls made.
  int Draw(const DrawList& list);
  // Pixels of rect (y up from the bottom) of the current target.
  Image ReadPixels(RectInt rect);
  void Present();
  // Waits until the GPU has finished what was submitted.
  void Finish();

  // Uploads a texture ahead of its first draw.
  void Upload(const Texture& texture) { Acquire(texture); }
  // Forgets GPU copies of textures that no longer exist.
  void ReleaseUnused();
  size_t TextureCount() const { return textures_.size(); }
  size_t TextureBytes() const;

 private:
  struct GpuTexture {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    std::weak_ptr<const void> alive;
  };
  GraphicsDevice() = default;
  SDL_Texture* Acquire(const Texture& texture);
  void MakeScreenTarget();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screenTarget_ = nullptr;     // headless only
  SDL_Surface* softwareSurface_ = nullptr;  // the last fallback draws into it
  bool onScreen_ = false;                   // the offscreen driver has a window too, never shown
  std::string driverName_;
  int screenWidth_ = 0, screenHeight_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  std::unique_ptr<FullscreenSwitch> fullscreen_;  // in a window only
  std::unordered_map<uint64_t, GpuTexture> textures_;
};

}  // namespace engine
