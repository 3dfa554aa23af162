#pragma once

#include "outside/Logger.h"
#include "outside/UrlOpener.h"
#include "outside/Worker.h"

namespace outside {

// http and https addresses go to xdg-open, started without a shell; headless
// runs only log them.
class DesktopUrlOpener : public UrlOpener {
 public:
  DesktopUrlOpener(bool headless, Logger log) : headless_(headless), log_(std::move(log)) {}

  bool OpenURL(const std::string& address) override;

 private:
  bool headless_;
  Logger log_;
  Worker reaper_;  // waits for the opener processes to end
};

}  // namespace outside
