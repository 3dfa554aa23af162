// Sprite files: read through the sprite loader, and small pictures drawn.
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/VectorArt.h"
#include "engine/resources/FieldTraits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json file = fuzz::ParseOrNull(fuzz::Text(data, size));
  std::string error;
  // No image file lives in this folder, so "image" entries fail without reading anything.
  auto sprite = engine::Sprite::FromJson("Fuzz", file, "/nonexistent", error);
  if (!sprite && error.empty()) __builtin_trap();  // a refusal always says why
  if (sprite && !file.contains("image")) {
    engine::VectorArt art = engine::ParseVectorArt(file);
    if (art.width * art.height <= 64 * 64) engine::Rasterize(art);
  }
  return 0;
}
