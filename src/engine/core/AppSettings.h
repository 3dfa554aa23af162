#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps its files, and how fast it wants to run.
struct AppSettings {
  int targetFrameRate = 60;
  std::filesystem::path dataDir;    // persistent: the preference store, cached videos
  std::filesystem::path cacheDir;   // temporary: shared screenshots
  std::filesystem::path assetsDir;  // read-only game data

  // XDG locations, or DIR and DIR/cache when a data folder is given.
  static AppSettings ForDataDir(const std::filesystem::path& dataDirOverride);
};

}  // namespace engine
