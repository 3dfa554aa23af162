/*
 * Captures part of the screen as a picture and hands it to the platform's share service. A request
 * starts a routine that waits for the end of the frame, renders the camera into the texture made
 * in OnCreate, reads back the wanted rectangle and saves it. Sharing happens only after the file
 * is written; each earlier failure ends the routine without it.
 */
#include "ui/ImageCapturing.h"

#include <cmath>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "services/OutsideServices.h"

namespace {
engine::ComponentRegistration<ImageCapturing> registration("ImageCapturing");

// Smaller captures are not worth sharing.
constexpr float kSmallestSide = 64;
constexpr const char* kSubject = "Get for free now!";
constexpr const char* kText = "Valmorel would be proud of you!";
constexpr const char* kTitle = "Ferrowick";
}  // namespace

void ImageCapturing::Describe(engine::FieldList<ImageCapturing>& f) {
  f.Field("captureCamera", &ImageCapturing::captureCamera);
}

void ImageCapturing::OnCreate() {
  const engine::Engine& engine = GetEngine();
  renderTexture =
      std::make_shared<engine::RenderTexture>(engine.ScreenWidth(), engine.ScreenHeight());
}

void ImageCapturing::TakeLevelScreenshot(Rect rect) {
  StartRoutine(Capture(rect));
}

engine::Routine ImageCapturing::Capture(Rect rect) {
  // The frame's own drawing is complete before the capture camera draws.
  co_await engine::EndOfFrame();
  // Either side below 64 is enough to give up: 200 by 63 is refused, 64 by 64 goes through.
  if (rect.width < kSmallestSide || rect.height < kSmallestSide || !captureCamera) co_return;
  captureCamera->targetTexture = renderTexture;
  captureCamera->Render();
  engine::Renderer& renderer = GetEngine().Service<engine::Renderer>();
  std::optional<engine::Image> pixels =
      renderer.ReadPixels(*renderTexture, {static_cast<int>(rect.x), static_cast<int>(rect.y),
                                           static_cast<int>(std::floor(rect.width)),
                                           static_cast<int>(std::floor(rect.height))});
  // Detached before the result is checked, so the camera does not stay bound to the texture when
  // reading fails.
  captureCamera->targetTexture = nullptr;
  if (!pixels) co_return;
  const std::filesystem::path& folder = GetEngine().Settings().cacheDir;
  std::error_code ec;
  // The error code overload reports failure without throwing; a folder that could not be made then
  // shows up as a failed save below.
  std::filesystem::create_directories(folder, ec);
  std::string error;
  std::filesystem::path file = folder / kFileName;
  if (!pixels->SavePng(file, false, &error)) {
    engine::LogError("Could not write the shared screenshot: " + error);
    co_return;
  }
  pixels.reset();  // no screenshot stays in memory between shares
  if (auto& share = GetEngine().Service<OutsideServices>().Get().share)
    share->Share(file, kSubject, kText, kTitle);
}
