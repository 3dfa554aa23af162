#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "outside/AdStandInSettings.h"
#include "outside/Logger.h"
#include "outside/SecondAds.h"
#include "outside/TestAdScreen.h"
#include "outside/Worker.h"
#include "outside/desktop/TestAdFill.h"

namespace outside {

// The second ad service in test mode: app-open ads as test cards, banners as
// numbered test strips at the bottom of the window, and the app state from the
// window's focus and minimising (a headless run never leaves the foreground).
class DesktopSecondAds : public SecondAds {
 public:
  DesktopSecondAds(const AdStandInSettings& settings, std::shared_ptr<TestAdScreen> screen,
                   Logger log);
  ~DesktopSecondAds() override;

  void SetiOSAppPauseOnBackground(bool) override {}
  void SetRequestConfiguration(const RequestConfiguration&) override {}
  void Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) override;
  int AddAppStateChanged(std::function<void(AppState)> handler) override;
  void RemoveAppStateChanged(int id) override;
  void LoadAppOpenAd(
      const std::string& adUnitId, const AdRequest& request,
      std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done) override;
  AdSize AnchoredAdaptiveBannerSizeWithFullWidth() override { return {360, 50}; }
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) override;
  bool Busy() const override { return worker_->Busy(); }

  // Tells the handlers when the app moves between background and foreground.
  void SetAppState(AppState state);

 private:
  AdStandInSettings settings_;
  std::shared_ptr<TestAdScreen> screen_;
  Logger log_;
  std::shared_ptr<TestAdFill> fill_;  // shared with its banners
  std::mutex mutex_;
  std::map<int, std::function<void(AppState)>> handlers_;
  int nextHandler_ = 1;
  AppState state_ = AppState::Foreground;
  std::atomic<int> nextBanner_{1};
  bool watching_ = false;
  std::shared_ptr<Worker> worker_ =
      std::make_shared<Worker>();  // its ads post to it too, while it lives
};

}  // namespace outside
