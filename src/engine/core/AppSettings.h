#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps its files, and how fast it wants to run.
struct AppSettings {
  int targetFrameRate = 60;
  std::filesystem::path dataDir;    // persistent: the preference store, cached videos
  std::filesystem::path cacheDir;   // temporary: shared screenshots
  std::filesystem::path assetsDir;  // read-only game data

  // XDG locations, or DIR and DIR/cache when a data folder is given; the
  // default assets.
  static AppSettings ForDataDir(const std::filesystem::path& dataDirOverride);
  // "assets" next to the executable (a build, an unpacked folder), else the
  // installed share/ferrowick/assets beside its bin folder.
  static std::filesystem::path DefaultAssetsDir();

  // Why the data or cache folder cannot be used (a name the system refuses, a
  // path that cannot be looked into, a file in the way); nothing when both can,
  // even if they do not exist yet.
  std::optional<std::string> FolderProblem() const;
};

}  // namespace engine
