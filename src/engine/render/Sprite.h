#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/RasterJob.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorArt.h"

namespace engine {

class Resources;

// A picture to draw: vector shapes from a ".sprite.json" file (drawn into
// pixels on a background thread from load on) or a PNG file.
//   {"size": [128, 128], "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
//    "shapes": [{"type": "roundRect", "rect": [8, 8, 112, 112], "radius": 24,
//                "fill": {"linear": [[0, 0], [0, 128]], "colors": ["#ffd34e", "#ff9f1c"]},
//                "outline": "#7a4a00", "outlineWidth": 6},
//               {"type": "circle", "center": [64, 64], "radius": 20, "fill": "#ffffff"},
//               {"type": "polygon", "points": [[0, 0], [10, 0], [5, 8]], "fill": [1, 0, 0]},
//               {"type": "stroke", "points": [[0, 0], [20, 20]], "width": 4, "fill": "#000"}]}
// or {"image": "hat.png", "pixelsPerUnit": 100, "pivot": [0.5, 0]} for a PNG beside it.
// The pivot is a fraction of the size from the bottom-left corner.
class Sprite {
 public:
  static constexpr std::array<const char*, 2> kExtensions{".sprite.json", ".png"};
  static constexpr const char* kExtension = ".sprite.json";
  static constexpr float kDefaultPixelsPerUnit = 100;

  static std::shared_ptr<Sprite> LoadFromFile(const std::filesystem::path& file,
                                              std::string_view name, Resources& resources);
  // The sprite described by data; error names the place of a fault.
  static std::shared_ptr<Sprite> FromJson(std::string name, const nlohmann::json& data,
                                          const std::filesystem::path& folder, std::string& error);

  Sprite(std::string name, VectorArt art, float pixelsPerUnit, Vector2 pivot);
  Sprite(std::string name, Image pixels, float pixelsPerUnit, Vector2 pivot);

  const std::string& Name() const { return name_; }
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 Size() const;  // in world units

  const std::shared_ptr<Texture>& GetTexture() const;

 private:
  std::string name_;
  int width_ = 0, height_ = 0;
  float pixelsPerUnit_;
  Vector2 pivot_;
  mutable std::shared_ptr<RasterJob> raster_;  // until first drawn
  mutable std::shared_ptr<Texture> texture_;
};

}  // namespace engine
