#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/AdTypes.h"

namespace outside {

enum class AppState { Background, Foreground };
const char* AppStateName(AppState state);

struct AdapterStatus {
  std::string name;
  std::string state;  // the state's name
};

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
  enum class ChildDirected { Unspecified, True, False } childDirected = ChildDirected::Unspecified;
};

struct AdRequest {
  std::map<std::string, std::string> extras;
};

struct ResponseInfo {
  std::string adSourceName;  // of the adapter that served
};

// A loaded app-open ad. Events come from the service's thread.
class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual ResponseInfo GetResponseInfo() const = 0;

  std::function<void()> OnAdFullScreenContentOpened, OnAdFullScreenContentClosed,
      OnAdImpressionRecorded, OnAdClicked;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void(const AdValue&)> OnAdPaid;
};

enum class AdPosition { Bottom, Top };
struct AdSize {
  int width = 0, height = 0;  // density-independent pixels
};

// A banner view. Events come from the service's thread.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual ResponseInfo GetResponseInfo() const = 0;

  std::function<void()> OnBannerAdLoaded, OnAdFullScreenContentOpened, OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;
};

// The second ad service: app-open ads, banners, the app-state notifier and the ad inspector.
class SecondAds {
 public:
  virtual ~SecondAds() = default;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  // Nothing when the start-up failed, else each adapter's status.
  virtual void Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) = 0;
  // The app went to the background or came back; answers an id for RemoveAppStateChanged.
  virtual int AddAppStateChanged(std::function<void(AppState)> handler) = 0;
  virtual void RemoveAppStateChanged(int id) = 0;
  virtual void LoadAppOpenAd(
      const std::string& adUnitId, const AdRequest& request,
      std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done) = 0;
  virtual AdSize AnchoredAdaptiveBannerSizeWithFullWidth() = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) = 0;
  virtual bool Busy() const { return false; }
};

}  // namespace outside
