#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Textures drawn in code for lines and particles. v runs across a line, u along it.

// Opaque in the middle, fading over the last pixels at both edges: smooth line sides.
const std::shared_ptr<Texture>& SoftLineTexture();
// A round dot fading out towards its rim.
const std::shared_ptr<Texture>& SoftDotTexture();
// "stripes", "dots" or "dashes" in the given colours; nothing for another name.
std::shared_ptr<Texture> MakeLinePattern(std::string_view pattern,
                                         const std::vector<Color>& colors);

}  // namespace engine
