#pragma once

#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "outside/AdStandInSettings.h"
#include "outside/Logger.h"
#include "outside/ServiceSet.h"
#include "outside/ServiceSettings.h"

// The outside services of this run, reached by Bridge and the service
// managers: the desktop stand-ins, unless a test installs fakes first. Also
// the analytics suite's continue-on-main-thread facility, which is the
// engine's main-thread dispatcher. The engine's Service<OutsideServices>().
class OutsideServices {
 public:
  explicit OutsideServices(engine::Engine& engine);
  ~OutsideServices();

  // The settings of assets/Settings/Services.json; changes count until the
  // services are first used.
  outside::ServiceSettings& Settings() { return settings_; }
  // How the desktop test ads behave: assets/Settings/Ads.json; the same rule.
  outside::AdStandInSettings& AdSettings() { return adSettings_; }
  void Install(outside::ServiceSet services);
  // Makes the desktop stand-ins on first use.
  outside::ServiceSet& Get();

  // Runs action on the main thread at the start of the next frame; any thread.
  void ContinueOnMainThread(std::function<void()> action);
  // Writes to the engine log; any thread.
  outside::Logger Logger();

  // Headless: lets the test ads finish what they were asked before the next
  // frame, so that a run answers the same way every time (at most 2 s).
  void WaitForAds() const;

  // A request is unanswered or an answer waits for the main thread.
  bool Busy() const;

  // The continuations waiting now; answers whether any ran.
  bool RunContinuations();

 private:
  engine::Engine& engine_;
  outside::ServiceSettings settings_;
  outside::AdStandInSettings adSettings_;
  std::optional<outside::ServiceSet> services_;  // last: their threads end first
};
