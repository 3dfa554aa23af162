#pragma once

#include <memory>
#include <mutex>
#include <set>

#include "outside/AdStandInSettings.h"
#include "outside/FallbackAds.h"
#include "outside/TestAdScreen.h"
#include "outside/Worker.h"
#include "outside/desktop/TestAdFill.h"

namespace outside {

// The fallback ad service in test mode: placements load by the settings, and
// a shown one is a test card; a rewarded card closed early is skipped.
class DesktopFallbackAds : public FallbackAds {
 public:
  DesktopFallbackAds(const AdStandInSettings& settings, std::shared_ptr<TestAdScreen> screen)
      : settings_(settings), screen_(std::move(screen)), fill_(settings, 3) {}

  bool IsInitialized() const override { return initialized_; }
  bool IsSupported() const override { return true; }
  void Initialize(const std::string& gameId, bool testMode,
                  std::shared_ptr<FallbackInitializationListener> listener) override;
  void Load(const std::string& placementId,
            std::shared_ptr<FallbackLoadListener> listener) override;
  void Show(const std::string& placementId,
            std::shared_ptr<FallbackShowListener> listener) override;
  bool Busy() const override { return worker_.Busy(); }

 private:
  AdStandInSettings settings_;
  std::shared_ptr<TestAdScreen> screen_;
  TestAdFill fill_;
  std::atomic<bool> initialized_{false};
  std::mutex mutex_;
  std::set<std::string> loaded_;
  Worker worker_;  // last: its thread ends before the state it uses
};

}  // namespace outside
