#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Pixels the GPU draws from. The graphics device uploads a copy when first
// drawn and again after EditPixels(); a render target lives on the GPU only.
// Once uploaded the CPU copy is freed, unless the texture keeps its pixels:
// those edited later, or shared by every engine in the process. Patches reach
// a texture whose copy is freed without one.
class Texture {
 public:
  enum class Filter { Linear, Nearest };

  enum class Copy { FreeOnUpload, Keep };

  explicit Texture(Image pixels, Filter filter = Filter::Linear, Copy copy = Copy::FreeOnUpload);
  // A render target of that size.
  Texture(int width, int height);
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // What its RGBA pixels take, on the CPU or the GPU.
  size_t Bytes() const { return static_cast<size_t>(width_) * height_ * 4; }
  bool IsRenderTarget() const { return renderTarget_; }
  Filter GetFilter() const { return filter_; }
  const Image& Pixels() const { return pixels_; }
  // For changes to the pixels: the device uploads them again before the next draw.
  Image& EditPixels();  // needs Copy::Keep
  // The device has the pixels now.
  void Uploaded() const;
  void ReplacePixels(Image pixels);
  // Draws pixels over part of the texture (x, y from its top-left corner): into
  // the CPU copy while there is one, else kept for the device to upload alone,
  // so a texture that grows piece by piece need not keep a whole copy.
  void Patch(int x, int y, Image pixels);
  struct PatchAt {
    int x = 0, y = 0;
    Image pixels;
  };
  // For the device: the patches not uploaded yet.
  std::vector<PatchAt> TakePatches() const { return std::exchange(patches_, {}); }

  // A 1x1 white pixel: draws plain colour.
  static const std::shared_ptr<Texture>& White();

  // Expires with the texture, so GPU copies can be released.
  std::weak_ptr<const void> LifeToken() const { return life_; }

 private:
  uint64_t id_;
  uint32_t version_ = 1;
  int width_ = 0, height_ = 0;
  bool renderTarget_ = false;
  Filter filter_ = Filter::Linear;
  Copy copy_ = Copy::Keep;
  mutable Image pixels_;  // freed by Uploaded()
  mutable std::vector<PatchAt> patches_;
  std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace engine
