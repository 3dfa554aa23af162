/*
 * Lets a test stand between the game and its ad services. Calls from the game append to public
 * vectors or overwrite public fields, and nothing is answered on its own: the test either calls a
 * stored callback itself or uses a helper such as FinishInit or AnswerAppOpen. Queries such as
 * IsReady and CanShowAd return what the test has put in the fields. No fake checks the order of
 * calls, so a load before initialization is recorded like any other.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "outside/ServiceSet.h"

// Ad services whose answers a test gives by hand: calls are recorded, and the
// test calls the events and callbacks they registered, in the order it wants.
namespace outside::fake {

class Mediation : public AdMediation {
 public:
  std::string sdkKey;
  // Initialize only queues here; the callbacks wait until FinishInit takes them out.
  std::vector<std::function<void()>> initializations;
  // One entry per format: a second SetEvents for the same format replaces the first.
  std::map<FullScreenFormat, MediationEvents> events;
  // Both keep call order and duplicates, so a retry for the same ad unit shows up as a second
  // entry.
  std::vector<std::pair<FullScreenFormat, std::string>> loads, shows;
  // Filled by the test, not by Load. A missing pair counts as not ready, and Show neither checks
  // nor clears the flag.
  std::map<std::pair<FullScreenFormat, std::string>, bool> ready;
  struct Extra {
    FullScreenFormat format;
    std::string adUnitId, key, value;
  };
  std::vector<Extra> extras;
  int debuggerShown = 0;

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize(std::function<void()> initialized) override {
    initializations.push_back(std::move(initialized));
  }
  void SetEvents(FullScreenFormat format, MediationEvents e) override {
    events[format] = std::move(e);
  }
  void Load(FullScreenFormat format, const std::string& adUnitId) override {
    loads.emplace_back(format, adUnitId);
  }
  bool IsReady(FullScreenFormat format, const std::string& adUnitId) const override {
    // Uses find because operator[] would insert an entry and cannot be called in a const method.
    auto it = ready.find({format, adUnitId});
    return it != ready.end() && it->second;
  }
  void Show(FullScreenFormat format, const std::string& adUnitId) override {
    shows.emplace_back(format, adUnitId);
  }
  void SetLocalExtraParameter(FullScreenFormat format, const std::string& adUnitId,
                              const std::string& key, const std::string& value) override {
    extras.push_back({format, adUnitId, key, value});
  }
  void ShowDebugger() override { ++debuggerShown; }
  std::string PlatformName() const override { return "fake-mediation"; }
  // Ends the waiting start-ups.
  void FinishInit();
  int LoadCount(FullScreenFormat format) const;
};

// The base is written with its namespace because the plain name would mean this class itself.
class HeaderBidding : public outside::HeaderBidding {
 public:
  std::string appId;
  // Empty until the setter is called, so a test can tell a setting never made from one set to
  // false.
  std::optional<bool> testing, logging, geolocation;
  std::string mraidPolicy, biddingNetwork;
  std::vector<std::string> mraidVersions;
  struct Request {
    int width, height;
    std::string slotId;
    // The fake calls neither; the test picks one and supplies the string, and the request stays in
    // the list afterwards.
    std::function<void(const std::string&)> success, failure;
  };
  std::vector<Request> requests;

  void Initialize(const std::string& id) override { appId = id; }
  void SetTesting(bool on) override { testing = on; }
  void SetLogging(bool on) override { logging = on; }
  void SetUseGeolocation(bool on) override { geolocation = on; }
  void SetMraidPolicy(const std::string& policy) override { mraidPolicy = policy; }
  void SetBiddingNetwork(const std::string& network) override { biddingNetwork = network; }
  void SetSupportedMraidVersions(const std::vector<std::string>& versions) override {
    mraidVersions = versions;
  }
  void RequestVideoAd(int width, int height, const std::string& slotId,
                      std::function<void(const std::string&)> success,
                      std::function<void(const std::string&)> failure) override {
    requests.push_back({width, height, slotId, std::move(success), std::move(failure)});
  }
};

class AppOpen : public AppOpenAd {
 public:
  // Feeds CanShowAd only: Show counts even while this is false, and showing does not change it.
  bool canShow = true;
  int shown = 0;
  // Destroy only sets this flag. The object lives until its last shared_ptr goes, so the state can
  // still be read.
  bool destroyed = false;
  ResponseInfo info{"fake-network"};
  bool CanShowAd() const override { return canShow; }
  void Show() override { ++shown; }
  void Destroy() override { destroyed = true; }
  ResponseInfo GetResponseInfo() const override { return info; }
};

// CreateBannerView fills in the unit, size and position; the remaining fields record what the game
// then does with the view.
class Banner : public BannerView {
 public:
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  std::vector<AdRequest> requests;
  // Counters, not a visibility state: after Show, Hide, Show they read 2 and 1.
  int shown = 0, hidden = 0;
  bool destroyed = false;
  ResponseInfo info{"fake-banner-network"};
  void LoadAd(const AdRequest& request) override { requests.push_back(request); }
  void Show() override { ++shown; }
  void Hide() override { ++hidden; }
  void Destroy() override { destroyed = true; }
  ResponseInfo GetResponseInfo() const override { return info; }
};

class SecondAds : public outside::SecondAds {
 public:
  std::optional<bool> pauseOnBackground;
  std::optional<RequestConfiguration> configuration;
  std::vector<std::function<void(std::optional<std::vector<AdapterStatus>>)>> initializations;
  // Keyed by the id handed out on registration. Ids only grow, so walking the map in key order
  // calls the handlers in the order they were added.
  std::map<int, std::function<void(AppState)>> appStateHandlers;
  struct AppOpenLoad {
    std::string adUnitId;
    AdRequest request;
    std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done;
  };
  std::vector<AppOpenLoad> appOpenLoads;
  // Shares ownership with the caller of CreateBannerView, so a banner can still be inspected after
  // the game has let go of it.
  std::vector<std::shared_ptr<Banner>> banners;
  std::vector<std::function<void(std::optional<AdError>)>> inspectors;

  void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
  void SetRequestConfiguration(const RequestConfiguration& c) override { configuration = c; }
  void Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) override {
    initializations.push_back(std::move(done));
  }
  int AddAppStateChanged(std::function<void(AppState)> handler) override {
    // Stores under the current id and then advances, so the first handler gets 1 and the second 2.
    // Zero is never handed out, which lets AdsManager use it for having no handler.
    appStateHandlers.emplace(nextId_, std::move(handler));
    return nextId_++;
  }
  void RemoveAppStateChanged(int id) override { appStateHandlers.erase(id); }
  void LoadAppOpenAd(
      const std::string& adUnitId, const AdRequest& request,
      std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done) override {
    appOpenLoads.push_back({adUnitId, request, std::move(done)});
  }
  // The same size whatever the screen, so layout results are repeatable.
  AdSize AnchoredAdaptiveBannerSizeWithFullWidth() override { return {360, 56}; }
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) override {
    inspectors.push_back(std::move(closed));
  }
  // Ends the waiting start-ups: with these adapters, or failed.
  void FinishInit(std::optional<std::vector<AdapterStatus>> adapters);
  void SetAppState(AppState state);
  // Answers the oldest waiting app-open load with a new ad, which it returns.
  std::shared_ptr<AppOpen> AnswerAppOpen();

 private:
  int nextId_ = 1;
};

class NativeAds : public outside::NativeAds {
 public:
  // There is no answering method for native ads: the test calls these callbacks directly, and they
  // stay in the list afterwards.
  std::vector<std::function<void(std::optional<NativeAd>, std::optional<AdError>)>> loads;
  std::vector<std::pair<std::string, std::function<void(const AdValue&)>>> impressions;
  void Load(std::function<void(std::optional<NativeAd>, std::optional<AdError>)> done) override {
    loads.push_back(std::move(done));
  }
  void RecordImpression(const std::string& adId,
                        std::function<void(const AdValue&)> paid) override {
    impressions.emplace_back(adId, std::move(paid));
  }
};

class Fallback : public FallbackAds {
 public:
  // Initialize leaves initialized as it is; FinishInit turns it on, or the test sets it directly.
  bool initialized = false, supported = true;
  struct Init {
    std::string gameId;
    bool testMode;
    // The shared pointer keeps the listener alive while the initialization waits, even if the
    // caller drops its own.
    std::shared_ptr<FallbackInitializationListener> listener;
  };
  std::vector<Init> initializations;
  // Entries stay after the test has answered them, so LoadCount counts past loads as well as open
  // ones.
  std::vector<std::pair<std::string, std::shared_ptr<FallbackLoadListener>>> loads;
  std::vector<std::pair<std::string, std::shared_ptr<FallbackShowListener>>> shows;

  bool IsInitialized() const override { return initialized; }
  bool IsSupported() const override { return supported; }
  void Initialize(const std::string& gameId, bool testMode,
                  std::shared_ptr<FallbackInitializationListener> listener) override {
    initializations.push_back({gameId, testMode, listener});
  }
  void Load(const std::string& placementId,
            std::shared_ptr<FallbackLoadListener> listener) override {
    loads.emplace_back(placementId, listener);
  }
  void Show(const std::string& placementId,
            std::shared_ptr<FallbackShowListener> listener) override {
    shows.emplace_back(placementId, listener);
  }
  int LoadCount(const std::string& placementId) const;
  // Ends the waiting start-ups well.
  void FinishInit();
};

// One fake of each ad service, owned by the set they are installed in.
struct AdServices {
  // These pointers own nothing: each dangles once the set is destroyed or replaces that service.
  Mediation* mediation;
  HeaderBidding* headerBidding;
  SecondAds* secondAds;
  NativeAds* nativeAds;
  Fallback* fallback;

  static AdServices Into(ServiceSet& set);
};

}  // namespace outside::fake
