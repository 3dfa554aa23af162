/*
 * Opens an SDL renderer, draws lists of triangles with it and reads pictures back. Open tries the
 * GPU drivers and then software; without a window, the screen is the texture screenTarget_.
 * BeginTarget chooses where Clear and Draw go and records the size that ReadPixels clips and flips
 * by, so it comes before them. Acquire keeps one SDL texture per engine texture id in textures_
 * and refreshes it when the version changes, until ReleaseUnused finds the engine texture gone.
 */
#include "engine/platform/GraphicsDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex),
              "draw vertices are handed to SDL as they are");
// Equal size alone would not show members in another order, and Draw casts the vertices without
// converting them.
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

constexpr const char* kGpuDrivers[] = {"opengles2", "opengl"};

SDL_BlendMode SdlBlend(BlendMode mode) {
  return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Video and the GL library stay loaded once started: SDL would otherwise load
// and unload the whole GL driver with every device.
bool StartVideo() {
  // SDL counts each start of a subsystem, so video that already runs is not started again.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // A static local, so the library is loaded at the first call only, however many devices are
  // opened.
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)glLoaded;  // without GL the software renderer may still work
  return true;
}

}  // namespace

// Returns null only when no renderer at all could be made; falling back to software is just a
// warning.
std::unique_ptr<GraphicsDevice> GraphicsDevice::Open(const Options& options, Log& log) {
  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
  // Must come before StartVideo, as SDL picks its video driver when video starts. The override
  // priority also beats the environment variable.
  if (!options.window)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  bool video = StartVideo();
  std::string problem = video ? "" : SDL_GetError();
  Uint32 windowFlags =
      SDL_WINDOW_OPENGL |
      (options.window ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
  for (const char* driver : kGpuDrivers) {
    if (!video) break;
    // SDL reads this hint when it creates a renderer, so it is set anew for each try.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    // Naming a driver turns SDL's command batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, windowFlags);
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (options.window && options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    SDL_RendererInfo info{};
    // SDL may fall back to another driver than the one named, so the name is compared and a
    // stranger is thrown away like a failure.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
        SDL_strcmp(info.name, driver) == 0) {
      device->window_ = window;
      device->renderer_ = renderer;
      device->driverName_ = driver;
      break;
    }
    // Read before the cleanup, whose calls could replace the message.
    problem = SDL_GetError();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  if (!device->renderer_) {
    if (options.window && video) {
      // Made without the OpenGL flag, so this window can open where GL is missing.
      device->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (device->window_)
        device->renderer_ = SDL_CreateRenderer(device->window_, -1, SDL_RENDERER_SOFTWARE);
    } else if (!options.window) {
      // The software renderer needs no video driver: it draws into a surface.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
      // One pixel is enough, because offscreen drawing goes into screenTarget_. The renderer does
      // not own the surface, so the device keeps it to free later.
      if (surface) device->renderer_ = SDL_CreateSoftwareRenderer(surface);
      device->softwareSurface_ = surface;
    }
    if (!device->renderer_) {
      log.Error("Renderer: none available (" + problem + ")");
      // The destructor frees a window or surface made on the way here.
      return nullptr;
    }
    device->driverName_ = "software";
    log.Warning("Renderer: software fallback, GPU renderer unavailable (" + problem + ")");
  }
  device->onScreen_ = options.window;
  if (device->onScreen_)
    device->fullscreen_ = std::make_unique<FullscreenSwitch>(device->window_, log);
  if (device->onScreen_ && device->window_ && !options.icon.empty()) {
    if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
      SDL_SetWindowIcon(device->window_, icon);
      SDL_FreeSurface(icon);
    } else {
      log.Warning("Window icon " + options.icon + " unreadable: " + IMG_GetError());
    }
  }
  if (device->onScreen_) {
    // Counted in pixels, which on a high-DPI display can be more than the window's size: 800x600
    // at scale 2 gives 1600x1200.
    SDL_GetRendererOutputSize(device->renderer_, &device->screenWidth_, &device->screenHeight_);
  } else {
    device->screenWidth_ = options.width;
    device->screenHeight_ = options.height;
    device->MakeScreenTarget();
  }
  log.Info("Renderer: " + device->driverName_ +
           (device->onScreen_ ? " in a window " : " offscreen ") +
           std::to_string(device->screenWidth_) + "x" + std::to_string(device->screenHeight_));
  return device;
}

// Goes from the dependent to what it depends on: destroying the renderer frees its textures too,
// so they go first, and the surface or window it draws to goes last.
GraphicsDevice::~GraphicsDevice() {
  for (auto& [id, gpu] : textures_) SDL_DestroyTexture(gpu.texture);
  if (screenTarget_) SDL_DestroyTexture(screenTarget_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (softwareSurface_) SDL_FreeSurface(softwareSurface_);
  if (window_) SDL_DestroyWindow(window_);
}

// Needs the renderer and the screen size to be set. What was drawn in the old target is lost.
void GraphicsDevice::MakeScreenTarget() {
  if (screenTarget_) SDL_DestroyTexture(screenTarget_);
  screenTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    screenWidth_, screenHeight_);
}

void GraphicsDevice::Resize(int width, int height) {
  // A window sets its own size, so the arguments count only offscreen.
  if (onScreen_) {
    FollowWindow();
    return;
  }
  if (width == screenWidth_ && height == screenHeight_) return;
  screenWidth_ = width;
  screenHeight_ = height;
  MakeScreenTarget();
}

void GraphicsDevice::ToggleFullscreen() {
  if (!onScreen_) return;
  fullscreen_->Toggle();
  // Takes up the new size at once instead of waiting for a size event.
  FollowWindow();
}

// True only when the size has changed; offscreen and after a failed query it is false and the old
// size stays.
bool GraphicsDevice::FollowWindow() {
  if (!onScreen_) return false;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  if (width == screenWidth_ && height == screenHeight_) return false;
  screenWidth_ = width;
  screenHeight_ = height;
  // SDL moves its viewport only on a size event, and a window manager that
  // resizes a full-screen window at once may send none.
  SDL_RenderSetViewport(renderer_, nullptr);
  return true;
}

// Returns the SDL texture with its pixels brought up to date, or null if SDL cannot create one. An
// unchanged version costs only the lookup.
SDL_Texture* GraphicsDevice::Acquire(const Texture& texture) {
  GpuTexture& gpu = textures_[texture.Id()];
  if (gpu.texture && gpu.version == texture.Version()) return gpu.texture;
  int w = 0, h = 0;
  if (gpu.texture) SDL_QueryTexture(gpu.texture, nullptr, nullptr, &w, &h);
  // An SDL texture cannot change size, so it is replaced; at the same size it is kept and
  // refilled.
  if (gpu.texture && (w != texture.Width() || h != texture.Height())) {
    SDL_DestroyTexture(gpu.texture);
    gpu.texture = nullptr;
  }
  if (!gpu.texture) {
    // SDL refuses a width or height of 0, hence the minimum of 1. Only a texture with target
    // access can be drawn into.
    gpu.texture = SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_RGBA32,
        texture.IsRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
        std::max(1, texture.Width()), std::max(1, texture.Height()));
    if (!gpu.texture) {
      // The lookup at the top created this entry; left behind, it would hold no texture.
      textures_.erase(texture.Id());
      return nullptr;
    }
    SDL_SetTextureScaleMode(gpu.texture, texture.GetFilter() == Texture::Filter::Linear
                                             ? SDL_ScaleModeLinear
                                             : SDL_ScaleModeNearest);
    // Lets ReleaseUnused see when the engine texture has gone, without keeping it alive.
    gpu.alive = texture.LifeToken();
  }
  // A render target may get pixels too: a video player writes its frames there.
  if (!texture.Pixels().Empty()) {
    // The row length is in bytes, 4 to a pixel: 64 pixels make 256.
    SDL_UpdateTexture(gpu.texture, nullptr, texture.Pixels().Data(), texture.Width() * 4);
    texture.Uploaded();
  }
  // Patches follow the full upload, which would otherwise overwrite them.
  for (const Texture::PatchAt& patch : texture.TakePatches()) {
    SDL_Rect area{patch.x, patch.y, patch.pixels.Width(), patch.pixels.Height()};
    SDL_UpdateTexture(gpu.texture, &area, patch.pixels.Data(), patch.pixels.Width() * 4);
  }
  gpu.version = texture.Version();
  return gpu.texture;
}

void GraphicsDevice::BeginTarget(const Texture* target) {
  if (target) {
    SDL_SetRenderTarget(renderer_, Acquire(*target));
    targetWidth_ = target->Width();
    targetHeight_ = target->Height();
  } else {
    // For SDL, null is the window itself.
    SDL_SetRenderTarget(renderer_, onScreen_ ? nullptr : screenTarget_);
    targetWidth_ = screenWidth_;
    targetHeight_ = screenHeight_;
  }
}

void GraphicsDevice::Clear(Color color) {
  Rgba8 c = Rgba8::From(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

// Returns the number of draw calls issued; empty batches are skipped and not counted.
int GraphicsDevice::Draw(const DrawList& list) {
  int calls = 0;
  const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.Vertices().data());
  int vertexCount = static_cast<int>(list.Vertices().size());
  for (const DrawList::Batch& batch : list.Batches()) {
    if (batch.indexCount == 0) continue;
    SDL_Texture* texture = batch.texture ? Acquire(*batch.texture) : nullptr;
    // SDL takes the blend mode from the texture if there is one and from the renderer if not, so
    // it has to be set on the right one.
    if (texture) {
      SDL_SetTextureBlendMode(texture, SdlBlend(batch.blend));
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, SdlBlend(batch.blend));
    }
    // The batches share one vertex array and differ in their stretch of indices, which count from
    // the start of that array.
    SDL_RenderGeometry(renderer_, texture, vertices, vertexCount,
                       list.Indices().data() + batch.firstIndex,
                       static_cast<int>(batch.indexCount));
    ++calls;
  }
  return calls;
}

// Reads from the current target. A rectangle that sticks out gives a smaller image: x = -5 with
// width 20 leaves 15 columns. Nothing left, or a failed read, gives an empty image.
Image GraphicsDevice::ReadPixels(RectInt rect) {
  int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  int x1 = std::min(rect.x + rect.width, targetWidth_);
  int y1 = std::min(rect.y + rect.height, targetHeight_);
  if (x1 <= x0 || y1 <= y0) return {};
  Image image(x1 - x0, y1 - y0);
  // The rectangle counts y from the bottom and SDL from the top: in a target 100 high, y = 10 with
  // height 20 gives y1 = 30, so reading starts at row 70.
  SDL_Rect area{x0, targetHeight_ - y1, x1 - x0, y1 - y0};
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, image.Data(),
                           image.Width() * 4) != 0)
    return {};
  return image;
}

void GraphicsDevice::Present() {
  if (onScreen_) SDL_RenderPresent(renderer_);
}

// Reading a pixel back makes SDL send its batched commands and wait until the GPU has carried them
// out.
void GraphicsDevice::Finish() {
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// Counts 4 bytes a pixel, so 256x256 is 262144. The offscreen screenTarget_ is not in textures_
// and is left out.
size_t GraphicsDevice::TextureBytes() const {
  size_t bytes = 0;
  for (const auto& [id, gpu] : textures_) {
    int w = 0, h = 0;
    SDL_QueryTexture(gpu.texture, nullptr, nullptr, &w, &h);
    bytes += static_cast<size_t>(w) * h * 4;
  }
  return bytes;
}

void GraphicsDevice::ReleaseUnused() {
  // The SDL texture is destroyed inside the test, while the entry that holds its pointer still
  // exists.
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.alive.expired()) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

}  // namespace engine
