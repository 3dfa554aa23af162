#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Resources;
class Sprite;
class Texture;

// How a line looks: a texture stretched along it or repeated, a tint and a
// blend mode. ".material.json":
//   {"sprite": "Lines/Dots", "textureMode": "tile", "tileLength": 0.5, "color": "#ffffff",
//    "blend": "alpha"}
// or {"pattern": "stripes" | "dots" | "dashes", "colors": ["#ff5f6d", "#ffc371"]}.
class Material {
 public:
  enum class TextureMode { Stretch, Tile };

  static constexpr const char* kExtension = ".material.json";
  static std::shared_ptr<Material> LoadFromFile(const std::filesystem::path& file,
                                                std::string_view name, Resources& resources);

  std::string name;
  std::shared_ptr<Texture> texture;  // nothing: a plain soft-edged stroke
  TextureMode textureMode = TextureMode::Stretch;
  float tileLength = 1;  // world units per repeat in tile mode
  Color color;
  BlendMode blend = BlendMode::Alpha;
};

}  // namespace engine
