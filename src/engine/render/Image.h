#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A rectangle of whole pixels; y counts up from the bottom edge, as screen points do.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const RectInt&) const = default;
};

// One pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
  static Rgba8 From(Color c);
};

// Pixels in memory, rows from the top down as image files keep them.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba8 fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  Rgba8& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  Rgba8 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  Rgba8* Data() { return pixels_.data(); }
  const Rgba8* Data() const { return pixels_.data(); }

  // Nothing on failure; error says why.
  static Image LoadPng(const std::filesystem::path& file, std::string& error);
  // Writes RGB without alpha when withAlpha is false (a screenshot); false on
  // failure, with the reason in error when given, and no partial file left.
  bool SavePng(const std::filesystem::path& file, bool withAlpha = true,
               std::string* error = nullptr) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba8> pixels_;
};

}  // namespace engine
