/*
 * Completes its start in a worker job after the latency and ignores app activations until then.
 */
#include "outside/desktop/DesktopSocial.h"

namespace outside {

DesktopSocial::DesktopSocial(const ServiceSettings& settings, Logger log)
    : settings_(settings), log_(std::move(log)) {}

void DesktopSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  worker_.Post(
      [this, onInitComplete] {
        // Set before the callback, so that the callback can already call ActivateApp and have it
        // count.
        initialized_ = true;
        if (onInitComplete) onInitComplete();
      },
      settings_.latency);
}

void DesktopSocial::ActivateApp() {
  if (!initialized_) {
    log_(Severity::Warning, "Social: app activation ignored, the service has not started");
    return;
  }
  log_(Severity::Info, "Social: app activation reported");
}

}  // namespace outside
