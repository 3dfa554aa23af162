#include "app/RunFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/audio/Audio.h"

namespace app {

namespace {
// The screenshot is written only at the end; a file made now would be left
// empty by a run that fails, so only the permission is checked.
bool CanWrite(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + " is a folder";
    return false;
  }
  bool exists = std::filesystem::exists(file, ec);
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const std::filesystem::path& checked = exists ? file : folder;
  if (::access(checked.c_str(), exists ? W_OK : W_OK | X_OK) != 0) {
    error = "cannot write " + file.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}
}  // namespace

std::optional<RunFiles> OpenRunFiles(const AppOptions& options, std::string& error, int& status) {
  RunFiles files;
  status = 2;
  if (!options.replay.empty()) {
    files.replay = ReadPlayScript(options.replay, error);
    if (!files.replay) return std::nullopt;
  }
  status = 1;
  if (!options.screenshot.empty() && !CanWrite(options.screenshot, error)) return std::nullopt;
  if (!options.events.empty()) {
    errno = 0;
    files.events = std::make_unique<std::ofstream>(options.events);
    if (!*files.events) {
      error = "cannot write " + options.events.string();
      if (errno != 0) error += std::string(" (") + std::strerror(errno) + ")";
      return std::nullopt;
    }
  }
  if (!options.audioOut.empty()) {
    files.audio = std::make_unique<engine::WavWriter>(options.audioOut, engine::Audio::kSampleRate);
    if (!files.audio->Ok()) {
      error = files.audio->Error();
      // The events file made a moment ago would stay behind empty.
      if (files.events) {
        files.events.reset();
        std::error_code ec;
        if (std::filesystem::is_regular_file(options.events, ec) &&
            std::filesystem::file_size(options.events, ec) == 0)
          std::filesystem::remove(options.events, ec);
      }
      return std::nullopt;
    }
  }
  status = 0;
  return files;
}

}  // namespace app
