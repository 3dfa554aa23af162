#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class Resources;

// A texture that cameras draw into; it lives on the GPU.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height) : Texture(width, height) {}

  // Asset form: {"width": 512, "height": 512}.
  static constexpr const char* kExtension = ".rendertexture.json";
  static std::shared_ptr<RenderTexture> LoadFromFile(const std::filesystem::path& file,
                                                     std::string_view name, Resources& resources);
};

}  // namespace engine
