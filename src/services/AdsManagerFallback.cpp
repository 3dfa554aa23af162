// The fallback ad service, asked when the mediation service has no ad ready.
#include "game/PlayEvents.h"
#include "services/AdsManager.h"
#include "services/AdsManagerGate.h"
#include "services/OutsideServices.h"

// The fallback service keeps its listener while it answers; this one hands the
// answers to the manager's listener operations, on the main thread.
class AdsManager::FallbackListener : public outside::FallbackInitializationListener,
                                     public outside::FallbackLoadListener,
                                     public outside::FallbackShowListener {
 public:
  // The listener shares the gate and holds no pointer to the manager, so the service may keep it
  // for longer than the manager lives. Answers that arrive after the gate is closed end there.
  explicit FallbackListener(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}

  void OnInitializationComplete() override {
    Gate::Call(gate_, [](AdsManager& ads) { ads.OnInitializationComplete(); });
  }
  void OnInitializationFailed(outside::FallbackInitializationError error,
                              const std::string& message) override {
    // The capture copies the message. The service's reference may be gone by the time a queued
    // answer runs, so capturing by reference here or in the operations below would leave it
    // dangling.
    Gate::Call(gate_, [=](AdsManager& ads) { ads.OnInitializationFailed(error, message); });
  }
  void OnFallbackAdLoaded(const std::string& placementId) override {
    Gate::Call(gate_, [=](AdsManager& ads) { ads.OnFallbackAdLoaded(placementId); });
  }
  void OnFallbackAdFailedToLoad(const std::string& placementId, outside::FallbackLoadError error,
                                const std::string& message) override {
    Gate::Call(gate_,
               [=](AdsManager& ads) { ads.OnFallbackAdFailedToLoad(placementId, error, message); });
  }
  void OnFallbackShowFailure(const std::string& placementId, outside::FallbackShowError error,
                             const std::string& message) override {
    Gate::Call(gate_,
               [=](AdsManager& ads) { ads.OnFallbackShowFailure(placementId, error, message); });
  }
  void OnFallbackShowStart(const std::string& placementId) override {
    Gate::Call(gate_, [=](AdsManager& ads) { ads.OnFallbackShowStart(placementId); });
  }
  void OnFallbackShowClick(const std::string& placementId) override {
    Gate::Call(gate_, [=](AdsManager& ads) { ads.OnFallbackShowClick(placementId); });
  }
  void OnFallbackShowComplete(const std::string& placementId,
                              outside::ShowCompletionState state) override {
    Gate::Call(gate_, [=](AdsManager& ads) { ads.OnFallbackShowComplete(placementId, state); });
  }

 private:
  std::shared_ptr<Gate> gate_;
};

namespace {
// The format a fallback placement serves, as play events name it.
std::string FallbackFormat(const AdsManager& ads, const std::string& placementId) {
  // Any id other than the rewarded one counts as interstitial, an unknown id included. If both
  // settings hold the same id, the answer is "rewarded".
  return placementId == ads.fallbackRewardedAdUnitId ? "rewarded" : "interstitial";
}
}  // namespace

// Does nothing when the service is absent, unsupported on this device or already initialized. The
// manager's own flag is set only in OnInitializationComplete, so a failed attempt leaves it false
// and a later call can try again.
void AdsManager::InitializeFallbackAds() {
  auto& fallback = Services().fallbackAds;
  if (isInitializedFallbackAds || !fallback || fallback->IsInitialized() ||
      !fallback->IsSupported())
    return;
  // The listener is made by whichever of the initialize, load and show methods runs first, and is
  // then reused. It copies gate_ at that moment, so the gate must exist before any of them is
  // called.
  if (!fallbackListener_) fallbackListener_ = std::make_shared<FallbackListener>(gate_);
  fallback->Initialize(fallbackAdsGameId, false, fallbackListener_);
}

void AdsManager::OnInitializationComplete() {
  engine::LogInfo("Fallback ads initialization complete.");
  isInitializedFallbackAds = true;
  // The first loads wait for this answer; InitializeFallbackAds itself requests no ads.
  FallbackAdsLoadAd();
}

void AdsManager::OnInitializationFailed(outside::FallbackInitializationError error,
                                        const std::string& message) {
  engine::LogInfo(std::string("Fallback ads initialization failed: ") + outside::ErrorName(error) +
                  " - " + message);
}

// Requests both placements with the same listener. Their answers are told apart only by the
// placement id passed back, which FallbackFormat and OnFallbackShowComplete compare with the
// stored ids.
void AdsManager::FallbackAdsLoadAd() {
  auto& fallback = Services().fallbackAds;
  if (!fallback) return;
  if (!fallbackListener_) fallbackListener_ = std::make_shared<FallbackListener>(gate_);
  engine::LogInfo("Loading fallback ads: " + fallbackInterstitialAdUnitId + ", " +
                  fallbackRewardedAdUnitId);
  fallback->Load(fallbackInterstitialAdUnitId, fallbackListener_);
  fallback->Load(fallbackRewardedAdUnitId, fallbackListener_);
}

// No ready flag is kept here: the show methods ask the service directly, without looking at an
// earlier load answer.
void AdsManager::OnFallbackAdLoaded(const std::string& placementId) {
  engine::LogInfo("Ad Loaded: " + placementId);
  PlayEvents::Ad(FallbackFormat(*this, placementId), "loaded");
}

// Starts no new load. Loads come from FallbackAdsLoadAd, which asks for both placements, and from
// OnFallbackShowComplete, which asks for the one just used.
void AdsManager::OnFallbackAdFailedToLoad(const std::string& placementId,
                                          outside::FallbackLoadError error,
                                          const std::string& message) {
  engine::LogInfo("Error loading Ad Unit " + placementId + ": " + outside::ErrorName(error) +
                  " - " + message);
  PlayEvents::Ad(FallbackFormat(*this, placementId), "failed");
}

void AdsManager::FallbackAdsShowInterstitialAd() {
  engine::LogInfo("Showing fallback ad unit " + fallbackInterstitialAdUnitId);
  // Stamped when the show is requested, even if there is no service, and again in
  // OnFallbackShowComplete. A show requested at game time 100 and completed at 112 therefore
  // leaves 112.
  lastTimeShowAd = GameTime();
  auto& fallback = Services().fallbackAds;
  if (!fallback) return;
  if (!fallbackListener_) fallbackListener_ = std::make_shared<FallbackListener>(gate_);
  fallback->Show(fallbackInterstitialAdUnitId, fallbackListener_);
}

void AdsManager::FallbackAdsShowRewardedAd() {
  engine::LogInfo("Showing fallback ad unit " + fallbackRewardedAdUnitId);
  lastTimeShowAd = GameTime();
  auto& fallback = Services().fallbackAds;
  if (!fallback) return;
  if (!fallbackListener_) fallbackListener_ = std::make_shared<FallbackListener>(gate_);
  fallback->Show(fallbackRewardedAdUnitId, fallbackListener_);
}

// Sends no play event, and lastTimeShowAd keeps the value set when the show was requested.
void AdsManager::OnFallbackShowFailure(const std::string& placementId,
                                       outside::FallbackShowError error,
                                       const std::string& message) {
  engine::LogInfo("Error showing Ad Unit " + placementId + ": " + outside::ErrorName(error) +
                  " - " + message);
}

void AdsManager::OnFallbackShowStart(const std::string& placementId) {
  engine::LogInfo("Start Show Ad Unit " + placementId);
  PlayEvents::Ad(FallbackFormat(*this, placementId), "shown");
}

void AdsManager::OnFallbackShowClick(const std::string& placementId) {
  engine::LogInfo("Click Ad Unit " + placementId);
}

// Handles every end of a show, whether the ad was watched through or not. Only the rewarded
// placement in the Completed state pays out; a rewarded ad ended in another state still counts as
// closed and is still loaded again.
void AdsManager::OnFallbackShowComplete(const std::string& placementId,
                                        outside::ShowCompletionState showCompletionState) {
  engine::LogInfo("Complete Show Ad Unit " + placementId);
  PlayEvents::Ad(FallbackFormat(*this, placementId), "closed");
  lastTimeShowAd = GameTime();
  // The queued steps below hold this reference and test it before use, because the manager may be
  // destroyed between queueing and running.
  engine::Ref<AdsManager> self = this;
  if (placementId == fallbackRewardedAdUnitId &&
      showCompletionState == outside::ShowCompletionState::Completed) {
    engine::LogInfo("Fallback rewarded ad completed: " + placementId);
    PlayEvents::Ad("rewarded", "rewarded");
    // The reward runs from the queue, not inside the service's answer, and is queued ahead of the
    // reload. The time is stamped once more, so the interval counts from the moment the reward is
    // handed out.
    ExecuteOnMainThread.Enqueue([self] {
      if (!self) return;
      self->lastTimeShowAd = self->GameTime();
      if (!self->OnRewardEarned) return;
      // Taken out before it is called, so one callback cannot pay twice. It also lets the callback
      // set a new OnRewardEarned, for example by starting another rewarded ad, without that one
      // being cleared afterwards.
      Callback<> reward = std::exchange(self->OnRewardEarned, nullptr);
      reward();
    });
  }
  auto& fallback = Services().fallbackAds;
  // Only the placement that was just shown is loaded again; the other keeps whatever it has. An id
  // that matches neither setting loads nothing.
  if (placementId == fallbackInterstitialAdUnitId)
    ExecuteOnMainThread.Enqueue([self, fallback = fallback.get()] {
      if (self && fallback)
        fallback->Load(self->fallbackInterstitialAdUnitId, self->fallbackListener_);
    });
  else if (placementId == fallbackRewardedAdUnitId)
    ExecuteOnMainThread.Enqueue([self, fallback = fallback.get()] {
      if (self && fallback) fallback->Load(self->fallbackRewardedAdUnitId, self->fallbackListener_);
    });
}
