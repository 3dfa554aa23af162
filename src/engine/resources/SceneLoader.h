#pragma once

#include <string_view>

namespace engine {

class Engine;

// Replaces the scene with the named template. The template's root itself
// becomes the one new scene root, so that the scene's objects can refer to
// each other and every creation step sees the whole scene built. Objects kept
// across scenes stay. A template that cannot be loaded leaves the current
// scene as it is and yields false.
bool LoadScene(Engine& engine, std::string_view templateName);

}  // namespace engine
