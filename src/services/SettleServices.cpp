/*
 * Runs the services' waiting main-thread work round by round, doing by hand what the components do
 * in OnUpdate, so it belongs on the main thread. It ends when a round finds neither work nor open
 * requests, or when maxSeconds have passed.
 */
#include "services/SettleServices.h"

#include <chrono>
#include <thread>

#include "crossads/CrossAdsManager.h"
#include "engine/net/WebRequest.h"
#include "services/Bridge.h"
#include "services/OutsideServices.h"
#include "services/ServicesManager.h"

void SettleServices(engine::Engine& engine, double maxSeconds) {
  auto* outside = engine.FindService<OutsideServices>();
  if (!outside) return;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (std::chrono::steady_clock::now() < until) {
    // Asked before draining: a job that ends after this has posted its answer already.
    bool busy = outside->Busy();
    if (auto* web = engine.FindService<engine::WebRequests>()) busy |= web->InFlight() > 0;
    bool worked = outside->RunContinuations();
    if (auto* services = engine.FindObjectOfType<ServicesManager>())
      worked |= services->ExecuteOnMainThread.RunAll();
    if (auto* crossAds = engine.FindObjectOfType<CrossAdsManager>())
      worked |= crossAds->ExecuteOnMainThread.RunAll();
    if (auto* bridge = engine.FindObjectOfType<Bridge>()) {
      worked |= bridge->ExecuteOnMainThread.RunAll();
      // Events held back because analytics is not ready do not count as work, so they alone cannot
      // keep the loop going.
      while (!bridge->LogEventAnalyticsOnMainThread.Empty() && bridge->IsAnalyticsReady())
        worked |= bridge->LogEventAnalyticsOnMainThread.RunOne();
    }
    // Work just done may have queued more, so another round follows at once; the pause is only for
    // requests still under way.
    if (!worked && !busy) return;
    if (!worked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
