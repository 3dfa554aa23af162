#include "services/OutsideServices.h"

#include "outside/desktop/DesktopServices.h"

OutsideServices::OutsideServices(engine::Engine& engine) : engine_(engine) {
  settings_.dataDir = engine.Settings().dataDir;
  settings_.headless = engine.Headless();
  std::filesystem::path file = engine.Settings().assetsDir / "Settings" / "Services.json";
  std::string error;
  if (std::filesystem::exists(file) && !outside::ReadServiceSettings(file, settings_, error))
    engine.GetLog().Error("Services settings: " + error);
}

OutsideServices::~OutsideServices() = default;

void OutsideServices::Install(outside::ServiceSet services) { services_ = std::move(services); }

outside::ServiceSet& OutsideServices::Get() {
  if (!services_) services_ = outside::MakeDesktopServices(settings_, Logger());
  return *services_;
}

void OutsideServices::ContinueOnMainThread(std::function<void()> action) {
  engine_.MainThread()->Post(std::move(action));
}

bool OutsideServices::RunContinuations() {
  if (engine_.MainThread()->Pending() == 0) return false;
  engine_.MainThread()->Drain(engine_.GetLog());
  return true;
}

outside::Logger OutsideServices::Logger() {
  return [log = &engine_.GetLog()](outside::Severity severity, const std::string& message) {
    log->Write(severity == outside::Severity::Error     ? engine::LogLevel::Error
               : severity == outside::Severity::Warning ? engine::LogLevel::Warning
                                                        : engine::LogLevel::Info,
               message);
  };
}

bool OutsideServices::Busy() const {
  return engine_.MainThread()->Pending() > 0 || (services_ && services_->Busy());
}
