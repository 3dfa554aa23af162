/*
 * Reads a width and a height from a small JSON file and makes a RenderTexture of that size, or
 * logs an error and returns null.
 */
#include "engine/render/RenderTexture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::LoadFromFile(const std::filesystem::path& file,
                                                           std::string_view name,
                                                           Resources& resources) {
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value, which is not an
  // object, so both sides come out as 0.
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  // Zero stands for unusable: 512 passes, while 512.5, "512" and 9000 all give 0.
  auto side = [&](const char* key) {
    if (!data.is_object() || !data.contains(key) || !data[key].is_number_integer()) return 0;
    int value = data[key].get<int>();
    return value >= 1 && value <= 8192 ? value : 0;
  };
  int width = side("width"), height = side("height");
  if (width == 0 || height == 0) {
    resources.GetLog().Error("Broken render texture " + std::string(name) + " (" + file.string() +
                             "): needs a \"width\" and a \"height\" from 1 to 8192 pixels");
    return nullptr;
  }
  return std::make_shared<RenderTexture>(width, height);
}

}  // namespace engine
