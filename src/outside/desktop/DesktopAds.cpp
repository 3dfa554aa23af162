/*
 * Fills the five ad slots of a service set with their desktop test implementations. Mediation,
 * second ads and fallback ads are handed the same screen, so their full-screen cards compete for
 * one place; header bidding and native ads work from the settings alone.
 */
#include "outside/desktop/DesktopAds.h"

#include "outside/desktop/DesktopFallbackAds.h"
#include "outside/desktop/DesktopHeaderBidding.h"
#include "outside/desktop/DesktopMediation.h"
#include "outside/desktop/DesktopNativeAds.h"
#include "outside/desktop/DesktopSecondAds.h"

namespace outside {

void MakeDesktopAds(ServiceSet& set, const AdStandInSettings& settings,
                    std::shared_ptr<TestAdScreen> screen, Logger log) {
  set.mediation = std::make_unique<DesktopMediation>(settings, screen, log);
  set.headerBidding = std::make_unique<DesktopHeaderBidding>(settings);
  set.secondAds = std::make_unique<DesktopSecondAds>(settings, screen, log);
  set.nativeAds = std::make_unique<DesktopNativeAds>(settings);
  set.fallbackAds = std::make_unique<DesktopFallbackAds>(settings, screen);
}

}  // namespace outside
