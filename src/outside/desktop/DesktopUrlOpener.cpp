/*
 * Hands web addresses to the desktop's opener program as a separate process; true means that the
 * program was started, or that a headless run logged the address.
 */
#include "outside/desktop/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace outside {

bool DesktopUrlOpener::OpenURL(const std::string& address) {
  if (!IsWebAddress(address)) {
    log_(Severity::Warning, "Refused to open \"" + address + "\": only http and https addresses");
    return false;
  }
  log_(Severity::Info, "Open URL: " + address);
  if (headless_) return true;
  std::string program = "xdg-open";
  // The list must end in a null pointer, and the address is an argument of its own, so characters
  // such as "&" reach the program unchanged.
  std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed) {
    log_(Severity::Error, "Open URL: xdg-open could not be started (" +
                              std::string(std::strerror(failed)) + ")");
    return false;
  }
  // An ended child stays as a zombie until it is waited for; the worker does that, so the caller
  // is not held up.
  reaper_.Post([pid] { waitpid(pid, nullptr, 0); });
  return true;
}

}  // namespace outside
