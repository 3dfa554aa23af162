/*
 * Shares a file by copying it to a folder and logging the rest, returning true only once the copy
 * has succeeded.
 */
#include "outside/desktop/DesktopShareSheet.h"

#include <chrono>
#include <ctime>

namespace outside {

bool DesktopShareSheet::Share(const std::filesystem::path& file, const std::string& subject,
                              const std::string& text, const std::string& title) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    log_(Severity::Error, "Share: " + file.string() + " does not exist; nothing was shared");
    return false;
  }
  // A failure here is not reported by itself; the copy into the missing folder then fails and is
  // logged.
  std::filesystem::create_directories(folder_, ec);
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "Ferrowick-%Y%m%d-%H%M%S", &utc);
  std::string stem = stamp;
  std::filesystem::path target = folder_ / (stem + file.extension().string());
  // The stamp is in UTC and only as fine as a second, so a second share of the same file type
  // within that second gets "-2" before its extension. Without a free name the copy would fail, as
  // it does not overwrite.
  for (int n = 2; std::filesystem::exists(target, ec); ++n)
    target = folder_ / (stem + "-" + std::to_string(n) + file.extension().string());
  std::filesystem::copy_file(file, target, ec);
  if (ec) {
    log_(Severity::Error, "Share: " + file.string() + " could not be copied to " +
                              target.string() + " (" + ec.message() + ")");
    return false;
  }
  log_(Severity::Info, "Share: " + target.string());
  log_(Severity::Info, "Share subject: " + subject);
  log_(Severity::Info, "Share text: " + text);
  log_(Severity::Info, "Share title: " + title);
  return true;
}

}  // namespace outside
