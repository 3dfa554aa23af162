/*
 * Plays the load and show cycle of a placement and reports each step to the listener given with
 * that call. Load puts the placement into loaded_, Show takes it out again and hands a card to the
 * screen. Listeners are called on the worker's thread, whichever thread the screen answers on, and
 * mutex_ guards loaded_ between that thread and the callers.
 */
#include "outside/desktop/DesktopFallbackAds.h"

namespace outside {

void DesktopFallbackAds::Initialize(const std::string&, bool,
                                    std::shared_ptr<FallbackInitializationListener> listener) {
  worker_.Post(
      [this, listener] {
        // Set before the listener is told, so IsInitialized already answers true inside the
        // callback.
        initialized_ = true;
        listener->OnInitializationComplete();
      },
      settings_.latency);
}

void DesktopFallbackAds::Load(const std::string& placementId,
                              std::shared_ptr<FallbackLoadListener> listener) {
  worker_.Post(
      [this, placementId, listener] {
        if (!fill_.Fills(settings_.fallback.fill)) {
          listener->OnFallbackAdFailedToLoad(placementId, FallbackLoadError::No_Fill,
                                             fill_.NoFillReason());
          return;
        }
        {
          std::lock_guard lock(mutex_);
          loaded_.insert(placementId);
        }
        // Called after the lock is released, so the listener may call Show at once without a
        // deadlock.
        listener->OnFallbackAdLoaded(placementId);
      },
      settings_.latency);
}

void DesktopFallbackAds::Show(const std::string& placementId,
                              std::shared_ptr<FallbackShowListener> listener) {
  bool loaded = false;
  {
    std::lock_guard lock(mutex_);
    // Looking up and using up are one step, so of two Show calls for one load only the first finds
    // it.
    loaded = loaded_.erase(placementId) > 0;
  }
  if (!loaded) {
    worker_.Post([placementId, listener] {
      listener->OnFallbackShowFailure(placementId, FallbackShowError::Not_Ready,
                                      "Placement " + placementId + " is not ready");
    });
    return;
  }
  bool rewarded = placementId == settings_.fallbackRewardedPlacement;
  const TestAdFormat& f = settings_.fallback;
  // An interstitial starts as earned and so ends as Completed. A rewarded card starts unearned and
  // ends as Skipped unless the reward answer comes before the close. The flag is shared because
  // the screen's thread sets it and the worker reads it.
  auto earned = std::make_shared<std::atomic<bool>>(!rewarded);
  auto post = [this](std::function<void()> job) { return [this, job] { worker_.Post(job); }; };
  screen_->ShowFullScreen(
      {rewarded ? "Fallback rewarded" : "Fallback interstitial", f.seconds, f.closableAfter,
       rewarded, rewarded && settings_.headless && settings_.mode == AdsMode::Skip},
      {post([placementId, listener] { listener->OnFallbackShowStart(placementId); }),
       [earned] { *earned = true; }, post([placementId, listener, earned] {
         listener->OnFallbackShowComplete(
             placementId, *earned ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
       }),
       [this, placementId, listener](const std::string& reason) {
         worker_.Post([this, placementId, listener, reason] {
           {
             std::lock_guard lock(mutex_);
             // Show already took the placement out, so a refused card puts it back and it can be
             // shown without another load.
             loaded_.insert(placementId);  // not used up
           }
           listener->OnFallbackShowFailure(placementId, FallbackShowError::Already_Showing, reason);
         });
       }});
}

}  // namespace outside
