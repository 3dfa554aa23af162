#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace app {

// One pointer event of a replay: seconds of real time since the level's first
// frame, and the pointer in world units.
struct PointerStep {
  double t = 0;
  engine::InputEvent::Kind kind = engine::InputEvent::Kind::PointerMove;
  engine::Vector2 world;
};

// A replay longer than this would keep a headless run going for hours.
constexpr double kMaxStepSeconds = 3600;
// Real lines are short; anything longer is not a replay.
constexpr size_t kMaxLineBytes = 4096;

// Reads "<t> <down|move|up> <x> <y>" lines; '#' starts a comment. On a bad line
// returns nothing and names the line in error.
std::optional<std::vector<PointerStep>> ReadPlayScript(std::istream& in, std::string& error);
std::optional<std::vector<PointerStep>> ReadPlayScript(const std::filesystem::path& file,
                                                       std::string& error);

}  // namespace app
