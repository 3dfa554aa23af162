#include "engine/core/AppSettings.h"

#include <cstdlib>

namespace engine {

static std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value && *value) return value;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallbackUnderHome;
}

AppSettings AppSettings::ForDataDir(const std::filesystem::path& dataDirOverride) {
  AppSettings settings;
  if (!dataDirOverride.empty()) {
    settings.dataDir = dataDirOverride;
    settings.cacheDir = dataDirOverride / "cache";
  } else {
    settings.dataDir = XdgDir("XDG_DATA_HOME", ".local/share") / "ferrowick";
    settings.cacheDir = XdgDir("XDG_CACHE_HOME", ".cache") / "ferrowick";
  }
  settings.assetsDir = FERROWICK_ASSETS_DIR;
  return settings;
}

}  // namespace engine
