/*
 * Gives game code one long-lived component and passes its requests on to the ad managers, the
 * cross-ad panel, the URL opener and analytics. Ad calls go straight to the manager concerned and
 * have no effect when there is none, while analytics events wait in a queue that OnUpdate empties
 * once analytics reports ready. Instance, OnCreate and OnDestroy share one state per engine, which
 * settles which component counts as the bridge and whether Instance may still hand one out.
 */
#include "services/Bridge.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "crossads/CrossAdsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "services/AdsManager.h"
#include "services/OutsideServices.h"
#include "services/ServicesManager.h"

namespace {
engine::ComponentRegistration<Bridge> registration("Bridge");

// Kept per engine, so that every run (and every test) starts clean.
struct BridgeState {
  explicit BridgeState(engine::Engine&) {}
  engine::Ref<Bridge> instance;
  std::mutex lockObject;
  // Set when the registered bridge is destroyed and not reset, so Instance refuses from then on
  // for this engine.
  bool applicationIsQuitting = false;
};

// The scene may only be touched from the thread that runs it.
std::atomic<std::thread::id> mainThread;

// The first caller becomes the main thread: the exchange succeeds only while the stored id is
// still the default one, which belongs to no running thread. Later calls leave it alone and just
// compare, so the first call must come from the thread that runs the scene.
bool OnMainThread() {
  std::thread::id expected{};
  mainThread.compare_exchange_strong(expected, std::this_thread::get_id());
  return mainThread.load() == std::this_thread::get_id();
}
}  // namespace

Bridge* Bridge::Instance() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return nullptr;
  if (!OnMainThread()) {
    engine::LogError("[Singleton] Instance '" + engine::TypeName<Bridge>() +
                     "' asked for off the main thread. Won't create or hand it out - returning null.");
    return nullptr;
  }
  BridgeState& state = engine->Service<BridgeState>();
  if (state.applicationIsQuitting) {
    engine::LogError("[Singleton] Instance '" + engine::TypeName<Bridge>() +
                     "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  if (Bridge* existing = state.instance.get()) return existing;
  // OnCreate writes the same state without taking this lock. That matters if AddComponent runs it
  // at once, because a std::mutex must not be locked twice by one thread.
  std::lock_guard lock(state.lockObject);
  if (!state.instance) {
    // A bridge already placed in the scene is preferred to a new one.
    Bridge* found = engine->FindObjectOfType<Bridge>();
    if (!found) found = engine->CreateGameObject("Bridge")->AddComponent<Bridge>();
    state.instance = found;
    engine->KeepAcrossScenes(&found->Owner());
  }
  return state.instance.get();
}

void Bridge::OnCreate() {
  // Called for its side effect: if no thread is recorded yet, the one creating this bridge becomes
  // the main thread.
  OnMainThread();
  BridgeState& state = GetEngine().Service<BridgeState>();
  // The first bridge registered wins. A later one destroys its whole game object, not just the
  // component, and leaves the state as it was.
  if (state.instance && state.instance.get() != this) {
    GetEngine().Destroy(&Owner());
    return;
  }
  state.instance = this;
  GetEngine().KeepAcrossScenes(&Owner());
}

void Bridge::OnDestroy() {
  BridgeState& state = GetEngine().Service<BridgeState>();
  // A duplicate turned away by OnCreate is destroyed too; without this comparison its end would
  // make Instance return null from then on.
  if (state.instance.get() == this) state.applicationIsQuitting = true;
}

void Bridge::OnUpdate() {
  ExecuteOnMainThread.RunAll();
  // Readiness is asked before each event, so events sent during start-up stay queued instead of
  // being lost.
  while (!LogEventAnalyticsOnMainThread.Empty() && IsAnalyticsReady())
    LogEventAnalyticsOnMainThread.RunOne();
}

void Bridge::Open(const std::string& address, const char* what) {
  if (address.empty()) {
    engine::LogWarning(std::string("No ") + what + " address is set; nothing opens");
    return;
  }
  if (auto& urls = GetEngine().Service<OutsideServices>().Get().urls) urls->OpenURL(address);
}

void Bridge::OpenRate() { Open(GetEngine().Service<OutsideServices>().Settings().storeUrl, "store"); }

void Bridge::TermsOfService() {
  Open(GetEngine().Service<OutsideServices>().Settings().termsUrl, "terms");
}

void Bridge::PrivacyPolicy() {
  Open(GetEngine().Service<OutsideServices>().Settings().privacyUrl, "privacy");
}

bool Bridge::IsAnalyticsReady() {
  ServicesManager* services = ServicesManager::Instance();
  return services && services->IsAnalyticsInitialized();
}

bool Bridge::IsAdsReady() {
  AdsManager* ads = AdsManager::Instance();
  return ads && ads->IsInitialized();
}

bool Bridge::IsRewardedAdReady() {
  AdsManager* ads = AdsManager::Instance();
  return ads && ads->IsRewardedAdReady();
}

bool Bridge::IsInterstitialAdReady() {
  AdsManager* ads = AdsManager::Instance();
  return ads && ads->IsInterstitialAdReady();
}

void Bridge::ShowBannerAd() {
  engine::LogInfo("Show Banner Ad");
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowBannerAd();
}

void Bridge::HideBannerAd() {
  engine::LogInfo("Hide Banner Ad");
  if (AdsManager* ads = AdsManager::Instance()) ads->HideBannerAd();
}

void Bridge::ShowInterstitialAd(bool ignoreAdDuration) {
  engine::LogInfo("Show Interstitial Ad");
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd(ignoreAdDuration);
}

// Without an AdsManager the callback is dropped uncalled, so a caller must not depend on hearing
// back.
void Bridge::ShowRewardedAd(Callback<> OnCompleted) {
  engine::LogInfo("Show Rewarded Ad");
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd(std::move(OnCompleted));
}

void Bridge::ShowCrossAds(engine::RectTransform* container, float scale, float delayShow) {
  if (!container) return;
  container->GetTransform().SetLocalScale({scale, scale, scale});
  // The placeholder drawn in the editor gives way to the panel.
  if (auto* placeholder = container->GetComponent<engine::UiImage>())
    container->GetEngine().Destroy(placeholder);
  if (CrossAdsManager* crossAds = CrossAdsManager::Instance())
    crossAds->ShowCrossAds(container, delayShow);
}

// The container is not used: the manager is told to hide its ads without being told where.
void Bridge::HideCrossAds(engine::RectTransform*) {
  if (CrossAdsManager* crossAds = CrossAdsManager::Instance()) crossAds->HideCrossAds();
}

void Bridge::SendEventToAnalytics(const std::string& eventName) {
  engine::Engine* engine = &GetEngine();
  // The job keeps its own copy of the name and looks the service up when it runs, not when it is
  // queued. The name is logged even if there is no analytics service.
  LogEventAnalyticsOnMainThread.Enqueue([engine, eventName] {
    if (auto& analytics = engine->Service<OutsideServices>().Get().analytics)
      analytics->LogEvent(eventName);
    engine->GetLog().Info(eventName);
  });
}

void Bridge::SendLevelEvent(const char* logPrefix, const char* eventPrefix, int lv) {
  // Levels below ten get a leading zero, so that names sort by level up to 99: level 7 is sent as
  // LevelLoaded_07, level 12 as LevelLoaded_12.
  std::string number = (lv < 10 ? "0" : "") + std::to_string(lv);
  engine::LogInfo(logPrefix + number);
  SendEventToAnalytics(eventPrefix + number);
}

void Bridge::SendEventLoadLevel(int lv) { SendLevelEvent("Load Level ", "LevelLoaded_", lv); }
void Bridge::SendEventShowHint(int lv) { SendLevelEvent("Hint Level ", "Hint_", lv); }
void Bridge::SendEventShowHelp(int lv) { SendLevelEvent("Help Level ", "Help_", lv); }
