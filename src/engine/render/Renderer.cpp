/*
 * Draws the scene as its cameras see it, to the screen or into a camera's texture, and reads
 * pixels back for captures. For each camera, Collect fills the shared list_ with the sorted
 * renderables' triangles and Submit hands it to the device, so a list must be submitted before the
 * next Collect clears it. Render draws a frame and EndFrame presents it, then does the upkeep of
 * textures. The device may be missing, in which case drawing does nothing and captures come back
 * empty.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderable.h"

namespace engine {

namespace {
// Seen where no camera draws: a deep blue-grey rather than black.
constexpr Color kNoCamera{0.12f, 0.14f, 0.2f, 1};
// 2 MiB per frame, a soft limit: the texture that reaches it may go over.
constexpr size_t kUploadAheadBytes = size_t{2} << 20;
}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
  GraphicsDevice::Options options;
  options.window = !engine.Headless();
  options.width = engine.ScreenWidth();
  options.height = engine.ScreenHeight();
  options.icon = (engine.Settings().assetsDir / "Icon/Ferrowick.svg").string();
  device_ = GraphicsDevice::Open(options, engine.GetLog());
  // The window may not have the size asked for, so the engine takes over the real one before the
  // raster budget is worked out from it.
  if (device_ && device_->HasWindow())
    engine.SetScreenSize(device_->ScreenWidth(), device_->ScreenHeight());
  RasterCache::Get().SetBudget(RasterCache::BudgetFor(engine.ScreenWidth(), engine.ScreenHeight()));
}

Renderer::~Renderer() = default;

void Renderer::Render() {
  // Headless runs draw only when a capture asks for it.
  if (!device_ || !device_->HasWindow()) return;
  DrawScreen();
  presentPending_ = true;
}

void Renderer::EndFrame() {
  if (!device_) return;
  if (presentPending_) device_->Present();
  // Cleared so that a frame without a Render is not presented again.
  presentPending_ = false;
  // Sprites made ahead go to the GPU a few at a time, so no frame pays for many.
  for (const Texture* texture : RasterCache::Get().SettleMade(kUploadAheadBytes))
    if (device_->HasWindow()) device_->Upload(*texture);
  RasterCache::Get().EndFrame();
  device_->ReleaseUnused();
}

// The transform is set before anything submits, because renderables may read its scale to choose a
// texture, as ParticleSystem does.
int Renderer::Collect(Camera& camera, DrawList& list) {
  list.Clear();
  list.SetTransform(camera.WorldToPixels());
  std::vector<Renderable*> visible;
  for (Renderable* renderable : engine_.FindObjectsOfType<Renderable>())
    if (renderable->IsActiveAndEnabled() &&
        camera.cullingMask.Contains(renderable->Owner().Layer()))
      visible.push_back(renderable);
  // Stable, so equal layer and order keep the order in which the objects were found.
  std::stable_sort(visible.begin(), visible.end(), [](const Renderable* a, const Renderable* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  for (Renderable* renderable : visible) renderable->Submit(list);
  return static_cast<int>(visible.size());
}

// Expects a device, which callers check, and leaves the renderables count to them.
FrameStats Renderer::Submit(const DrawList& list) {
  FrameStats stats;
  stats.drawCalls = device_->Draw(list);
  stats.triangles = static_cast<int>(list.TriangleCount());
  return stats;
}

FrameStats Renderer::DrawScreen() {
  FrameStats total;
  if (!device_) return total;
  // Without a window, the device's screen follows the engine's size, which may have changed since
  // the last capture.
  if (!device_->HasWindow()) device_->Resize(engine_.ScreenWidth(), engine_.ScreenHeight());
  device_->BeginTarget(nullptr);
  std::vector<Camera*> cameras;
  // Cameras with a target texture are passed over here; DrawCamera draws those.
  for (Camera* camera : engine_.FindObjectsOfType<Camera>())
    if (camera->IsActiveAndEnabled() && !camera->targetTexture) cameras.push_back(camera);
  // Lower depth draws first, so higher ones end up on top.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Needed unless the first camera clears to its own colour; otherwise the last frame's pixels
  // could show through.
  if (cameras.empty() || cameras.front()->clearFlags != Camera::ClearFlags::SolidColor)
    device_->Clear(kNoCamera);
  for (Camera* camera : cameras) {
    if (camera->clearFlags == Camera::ClearFlags::SolidColor)
      device_->Clear(camera->backgroundColor);
    total.renderables += Collect(*camera, list_);
    FrameStats stats = Submit(list_);
    total.drawCalls += stats.drawCalls;
    total.triangles += stats.triangles;
  }
  if (!overlays_.empty()) {
    list_.Clear();
    // Flips y, since overlays count it upwards and the device downwards: on a screen 720 high, y
    // 700 lands at 20.
    Affine2 screenPixels;
    screenPixels.d = -1;
    screenPixels.ty = static_cast<float>(device_->ScreenHeight());
    list_.SetTransform(screenPixels);
    for (ScreenOverlay* overlay : overlays_) overlay->DrawOverlay(list_);
    FrameStats stats = Submit(list_);
    total.drawCalls += stats.drawCalls;
    total.triangles += stats.triangles;
  }
  stats_ = total;
  return total;
}

// Draws this one camera whether or not it is enabled, and without overlays.
FrameStats Renderer::DrawCamera(Camera& camera) {
  if (!device_) return {};
  if (!camera.targetTexture && !device_->HasWindow())
    device_->Resize(engine_.ScreenWidth(), engine_.ScreenHeight());
  device_->BeginTarget(camera.targetTexture.get());
  if (camera.clearFlags == Camera::ClearFlags::SolidColor) device_->Clear(camera.backgroundColor);
  int renderables = Collect(camera, list_);
  stats_ = Submit(list_);
  stats_.renderables = renderables;
  return stats_;
}

// Draws the screen afresh rather than reading the last frame. A rect without width or height means
// the whole screen.
std::optional<Image> Renderer::CaptureScreen(RectInt rect) {
  if (!device_) return std::nullopt;
  DrawScreen();
  device_->BeginTarget(nullptr);
  if (rect.width <= 0 || rect.height <= 0)
    rect = {0, 0, device_->ScreenWidth(), device_->ScreenHeight()};
  Image image = device_->ReadPixels(rect);
  if (image.Empty()) return std::nullopt;
  return image;
}

bool Renderer::CaptureScreenToPng(const std::filesystem::path& file, RectInt rect) {
  std::optional<Image> image = CaptureScreen(rect);
  // Stands when the capture gave no image; SavePng gets the string to fill in its own reason.
  std::string why = "nothing was drawn";
  if (image && image->SavePng(file, false, &why)) return true;
  engine_.GetLog().Error("Could not write screenshot " + file.string() + ": " + why);
  return false;
}

std::optional<Image> Renderer::ReadPixels(RenderTexture& texture, RectInt rect) {
  if (!device_) return std::nullopt;
  // Makes the texture the target so that the read comes from it and not from the screen. Nothing
  // is drawn first.
  device_->BeginTarget(&texture);
  if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, texture.Width(), texture.Height()};
  Image image = device_->ReadPixels(rect);
  if (image.Empty()) return std::nullopt;
  return image;
}

// Null and repeated pointers are ignored, and overlays draw in the order added. The pointer is not
// owned, so remove the overlay before destroying it.
void Renderer::AddOverlay(ScreenOverlay* overlay) {
  if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
    overlays_.push_back(overlay);
}

void Renderer::RemoveOverlay(ScreenOverlay* overlay) {
  std::erase(overlays_, overlay);
}

}  // namespace engine
