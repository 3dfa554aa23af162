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
// Vector shapes are drawn for a 1080x1920 screen: their pixels are made at the
// scale of the screen they will show on (half of the size on a 540x960 one), in
// a window on background threads from load on; shown larger than they were made
// for, they are made again, sharper, while the old pixels still show. What
// their textures hold, and those of PNG files, is bounded by the RasterCache.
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
  // file: where the pixels were read from, so that the cache may let them go
  // and read them again when shown again; none: they are kept.
  Sprite(std::string name, Image pixels, float pixelsPerUnit, Vector2 pivot,
         std::filesystem::path file = {});
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // The scale vector shapes are made at for the current engine's screen.
  static float ScaleForScreen(int width, int height);

  const std::string& Name() const { return name_; }
  // The picture's size as authored, whatever its texture's size.
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 Size() const;  // in world units

  // The texture to draw it with; shown is the screen pixels one of the picture's
  // pixels covers where it is drawn (0: not known).
  const std::shared_ptr<Texture>& GetTexture(float shown = 0) const;
  // The scale the pixels are (being) made at: 1 for a PNG.
  float RasterScale() const;

 private:
  friend class RasterCache;
  // Lets go of the texture for the cache; false when it cannot (someone else holds it).
  bool LetRasterGo();
  void Took(Image pixels) const;
  // Makes pixels its texture, counted by the cache.
  void Hold(Image pixels) const;
  // Takes pixels a worker has made; the texture, or nothing when none are made yet.
  const Texture* SettleMade();
  void ReadAgain() const;

  std::string name_;
  int width_ = 0, height_ = 0;
  float pixelsPerUnit_;
  Vector2 pivot_;
  std::shared_ptr<const VectorArt> art_;       // vector sprites: to make the pixels again
  std::filesystem::path file_;                 // PNG sprites: to read them again
  mutable std::shared_ptr<RasterJob> raster_;  // pixels being made
  mutable std::shared_ptr<Texture> texture_;
  mutable float scale_ = 1;  // of texture_, or of raster_ until there is one
};

}  // namespace engine
