/*
 * Builds the desktop services from the same settings and logger and returns them in one set, which
 * owns them through unique pointers.
 */
#include "outside/desktop/DesktopServices.h"

#include "outside/desktop/DesktopAnalytics.h"
#include "outside/desktop/DesktopAttribution.h"
#include "outside/desktop/DesktopPush.h"
#include "outside/desktop/DesktopRemoteConfig.h"
#include "outside/desktop/DesktopShareSheet.h"
#include "outside/desktop/DesktopSocial.h"
#include "outside/desktop/DesktopUrlOpener.h"

namespace outside {

ServiceSet MakeDesktopServices(const ServiceSettings& settings, Logger log) {
  ServiceSet set;
  set.analytics = std::make_unique<DesktopAnalytics>(settings, log);
  set.remoteConfig = std::make_unique<DesktopRemoteConfig>(settings, log);
  set.push = std::make_unique<DesktopPush>(settings, log);
  set.attribution = std::make_unique<DesktopAttribution>(settings, log);
  set.social = std::make_unique<DesktopSocial>(settings, log);
  // A headless run shares into its data folder even when a pictures folder is set, which keeps
  // test files out of the player's pictures. Otherwise the configured folder wins, and the default
  // is looked up only if that is empty.
  std::filesystem::path shared =
      settings.headless ? settings.dataDir / "shared"
                        : (settings.picturesDir.empty() ? DefaultPicturesDir() : settings.picturesDir);
  set.share = std::make_unique<DesktopShareSheet>(shared, log);
  set.urls = std::make_unique<DesktopUrlOpener>(settings.headless, log);
  return set;
}

}  // namespace outside
