#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace levels {

// One thing wrong with a level, said so that a designer can find it.
struct Fault {
  int level = 0;
  std::string message;
};

// A screen the levels must fit: its size in pixels decides, through the camera
// fit, which part of the world it shows.
struct ScreenShape {
  const char* name;
  int width, height;
};

// 1080x1920, and the narrowest phone shape we support (9 : 21).
const std::vector<ScreenShape>& SupportedScreens();

// Loads the level in a fresh game and checks that it is a complete level
// whose hazards and moving objects stay inside every supported screen while
// they move (for some seconds of play, the hero held still).
// assetsDir: the game's data folder (nothing: the one the game uses).
std::vector<Fault> ValidateLevel(int level, const std::filesystem::path& assetsDir = {});

// Every listed level, on every core; faults in level order.
std::vector<Fault> ValidateLevels(const std::vector<int>& levels,
                                  const std::filesystem::path& assetsDir = {});

}  // namespace levels
