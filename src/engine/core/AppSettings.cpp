/*
 * Works out the data, cache and assets folders and checks whether the first two are usable.
 * ForDataDir fills the paths without creating or testing the data and cache folders; FolderProblem
 * inspects them separately and returns a message for the first obstacle it finds.
 */
#include "engine/core/AppSettings.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>
#include <system_error>

namespace engine {

// An empty variable counts as unset. With no usable HOME either, the result is relative to the
// working directory.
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
  settings.assetsDir = DefaultAssetsDir();
  return settings;
}

std::filesystem::path AppSettings::DefaultAssetsDir() {
  std::filesystem::path here = ".";
  if (char* base = SDL_GetBasePath()) {
    // The path takes its own copy of the text, so SDL's buffer can be freed right after.
    here = base;
    SDL_free(base);
  }
  std::filesystem::path beside = here / "assets";
  std::filesystem::path installed = here / ".." / "share" / "ferrowick" / "assets";
  std::error_code ec;
  // The installed folder wins only when it exists and the one beside the executable does not; if
  // both are missing, the latter is returned. Normalising turns /usr/bin/../share into /usr/share.
  // The error_code overloads report failure as false instead of throwing.
  if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec))
    return installed.lexically_normal();
  return beside.lexically_normal();
}

namespace {

// Longest file name most file systems take, in bytes.
constexpr size_t kNameMax = 255;

std::optional<std::string> ProblemOf(const std::filesystem::path& dir) {
  for (const auto& part : dir)
    if (part.native().size() > kNameMax)
      return "the folder name \"" + part.native().substr(0, 40) + "...\" in " + dir.string() +
             " is longer than " + std::to_string(kNameMax) + " bytes";
  // The folder may be made later; whatever part of it exists must be a folder we can look into.
  for (std::filesystem::path at = dir; !at.empty(); at = at.parent_path()) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(at, ec);
    // A missing entry is no problem: the walk moves on to its parent and ends at the nearest one
    // that exists.
    if (ec && ec != std::errc::no_such_file_or_directory)
      return "the folder " + dir.string() + " cannot be inspected (" + at.string() + ": " +
             ec.message() + ")";
    if (std::filesystem::exists(status)) {
      if (!std::filesystem::is_directory(status))
        return "the folder " + dir.string() + " cannot be used: " + at.string() +
               " is not a folder";
      return std::nullopt;
    }
    // A root is its own parent, so without this the loop would not end.
    if (at == at.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> AppSettings::FolderProblem() const {
  if (auto problem = ProblemOf(dataDir)) return problem;
  return ProblemOf(cacheDir);
}

}  // namespace engine
