/*
 * Owns the service implementations behind their interfaces and lets a caller ask in one place
 * whether work is still pending. The unique_ptr members make the set movable but not copyable, and
 * they are destroyed in reverse order, fallbackAds first and analytics last. A pointer may be
 * null.
 */
#pragma once

#include <memory>

#include "outside/AdMediation.h"
#include "outside/AnalyticsSuite.h"
#include "outside/Attribution.h"
#include "outside/FallbackAds.h"
#include "outside/HeaderBidding.h"
#include "outside/NativeAds.h"
#include "outside/PushMessaging.h"
#include "outside/RemoteConfig.h"
#include "outside/SecondAds.h"
#include "outside/ShareSheet.h"
#include "outside/Social.h"
#include "outside/UrlOpener.h"

namespace outside {

// One implementation of every outside service the game talks to.
struct ServiceSet {
  std::unique_ptr<AnalyticsSuite> analytics;
  std::unique_ptr<RemoteConfig> remoteConfig;
  std::unique_ptr<PushMessaging> push;
  std::unique_ptr<Attribution> attribution;
  std::unique_ptr<Social> social;
  std::unique_ptr<ShareSheet> share;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<AdMediation> mediation;
  std::unique_ptr<HeaderBidding> headerBidding;
  std::unique_ptr<SecondAds> secondAds;
  std::unique_ptr<NativeAds> nativeAds;
  std::unique_ptr<FallbackAds> fallbackAds;

  // Skips null services and stops at the first busy one. The list is kept by hand: a new service
  // with a Busy method must be added here to be counted.
  bool Busy() const {
    return (analytics && analytics->Busy()) || (remoteConfig && remoteConfig->Busy()) ||
           (push && push->Busy()) || (attribution && attribution->Busy()) ||
           (social && social->Busy()) || (mediation && mediation->Busy()) ||
           (headerBidding && headerBidding->Busy()) || (secondAds && secondAds->Busy()) ||
           (nativeAds && nativeAds->Busy()) || (fallbackAds && fallbackAds->Busy());
  }
};

}  // namespace outside
