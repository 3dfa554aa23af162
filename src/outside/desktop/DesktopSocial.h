#pragma once

#include <atomic>

#include "outside/Logger.h"
#include "outside/ServiceSettings.h"
#include "outside/Social.h"
#include "outside/Worker.h"

namespace outside {

// Starts shortly after it is asked to, from its own thread; app starts are logged.
class DesktopSocial : public Social {
 public:
  DesktopSocial(const ServiceSettings& settings, Logger log);

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete,
            std::function<void(bool isGameShown)> onHideApp) override;
  void ActivateApp() override;
  bool Busy() const override { return worker_.Busy(); }

 private:
  ServiceSettings settings_;
  Logger log_;
  std::atomic<bool> initialized_{false};
  Worker worker_;
};

}  // namespace outside
