/*
 * Reads the settings, holds the set of outside services and carries their answers to the main
 * thread. The first Get builds the desktop set from the settings as they stand then, unless
 * Install has supplied another. WaitForAds and Busy look only at a set that already exists, so
 * asking them never creates one.
 */
#include "services/OutsideServices.h"

#include <thread>

#include "outside/desktop/DesktopAds.h"
#include "outside/desktop/DesktopServices.h"
#include "services/GameAdScreen.h"

OutsideServices::OutsideServices(engine::Engine& engine) : engine_(engine) {
  settings_.dataDir = engine.Settings().dataDir;
  settings_.headless = engine.Headless();
  std::filesystem::path file = engine.Settings().assetsDir / "Settings" / "Services.json";
  std::string error;
  // A missing file is no error and leaves the settings as they are; a file that cannot be read is
  // logged and start-up goes on.
  if (std::filesystem::exists(file) && !outside::ReadServiceSettings(file, settings_, error))
    engine.GetLog().Error("Services settings: " + error);
  adSettings_.headless = engine.Headless();
  std::filesystem::path ads = engine.Settings().assetsDir / "Settings" / "Ads.json";
  if (std::filesystem::exists(ads) && !outside::ReadAdStandInSettings(ads, adSettings_, error))
    engine.GetLog().Error("Ad settings: " + error);
  // Headless runs keep time by frames: the test ads answer by the next one (WaitForAds).
  if (engine.Headless()) adSettings_.latency = std::chrono::milliseconds(0);
}

OutsideServices::~OutsideServices() = default;

void OutsideServices::Install(outside::ServiceSet services) { services_ = std::move(services); }

outside::ServiceSet& OutsideServices::Get() {
  if (!services_) {
    services_ = outside::MakeDesktopServices(settings_, Logger());
    outside::MakeDesktopAds(*services_, adSettings_, std::make_shared<GameAdScreen>(engine_), Logger());
  }
  return *services_;
}

void OutsideServices::ContinueOnMainThread(std::function<void()> action) {
  engine_.MainThread()->Post(std::move(action));
}

bool OutsideServices::RunContinuations() {
  // The early answer lets SettleServices tell a round that did work from an idle one.
  if (engine_.MainThread()->Pending() == 0) return false;
  engine_.MainThread()->Drain(engine_.GetLog());
  return true;
}

outside::Logger OutsideServices::Logger() {
  // Holds a pointer to the engine's log, so a logger must not be used after the engine is gone.
  return [log = &engine_.GetLog()](outside::Severity severity, const std::string& message) {
    log->Write(severity == outside::Severity::Error     ? engine::LogLevel::Error
               : severity == outside::Severity::Warning ? engine::LogLevel::Warning
                                                        : engine::LogLevel::Info,
               message);
  };
}

void OutsideServices::WaitForAds() const {
  if (!services_) return;
  auto busy = [this] {
    const outside::ServiceSet& s = *services_;
    // Each service is tested first, because a set may lack some of them.
    return (s.mediation && s.mediation->Busy()) || (s.headerBidding && s.headerBidding->Busy()) ||
           (s.secondAds && s.secondAds->Busy()) || (s.nativeAds && s.nativeAds->Busy()) ||
           (s.fallbackAds && s.fallbackAds->Busy());
  };
  // The steady clock keeps the limit right even if the system time is changed meanwhile.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (busy() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

bool OutsideServices::Busy() const {
  return engine_.MainThread()->Pending() > 0 || (services_ && services_->Busy());
}
