/*
 * Holds pixels on their way to the GPU and counts version_ up at every change to them, by which a
 * change can be noticed without comparing pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

static uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Texture::Texture(Image pixels, Filter filter, Copy copy)
    : id_(NextTextureId()),
      width_(pixels.Width()),
      height_(pixels.Height()),
      filter_(filter),
      copy_(copy),
      pixels_(std::move(pixels)) {}

Texture::Texture(int width, int height)
    : id_(NextTextureId()), width_(width), height_(height), renderTarget_(true) {}

Image& Texture::EditPixels() {
  // Counted at the call, not at the write, so a later round of edits needs a new call.
  ++version_;
  return pixels_;
}

void Texture::Uploaded() const {
  if (copy_ == Copy::FreeOnUpload) pixels_ = Image();
}

void Texture::ReplacePixels(Image pixels) {
  pixels_ = std::move(pixels);
  width_ = pixels_.Width();
  height_ = pixels_.Height();
  ++version_;
}

void Texture::Patch(int x, int y, Image pixels) {
  // A patch that does not fit whole is dropped, not cropped, and the version stays as it was.
  if (x < 0 || y < 0 || x + pixels.Width() > width_ || y + pixels.Height() > height_) return;
  ++version_;
  if (pixels_.Empty()) {
    patches_.push_back({x, y, std::move(pixels)});
    return;
  }
  for (int row = 0; row < pixels.Height(); ++row)
    std::memcpy(&pixels_.At(x, y + row), &pixels.At(0, row),
                static_cast<size_t>(pixels.Width()) * sizeof(Rgba8));
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white =
      std::make_shared<Texture>(Image(1, 1, {255, 255, 255, 255}), Filter::Nearest, Copy::Keep);
  return white;
}

}  // namespace engine
