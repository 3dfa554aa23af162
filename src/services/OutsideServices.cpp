#include "services/OutsideServices.h"

#include <thread>

#include "outside/desktop/DesktopServices.h"

OutsideServices::OutsideServices(engine::Engine& engine)
    : engine_(engine), mainThread_(std::this_thread::get_id()) {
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
  continuations_.Enqueue(std::move(action));
}

void OutsideServices::Write(outside::Severity severity, const std::string& message) {
  auto level = severity == outside::Severity::Error     ? engine::LogLevel::Error
               : severity == outside::Severity::Warning ? engine::LogLevel::Warning
                                                        : engine::LogLevel::Info;
  if (std::this_thread::get_id() == mainThread_) {
    engine_.GetLog().Write(level, message);
    return;
  }
  continuations_.Enqueue([this, level, message] { engine_.GetLog().Write(level, message); });
}

outside::Logger OutsideServices::Logger() {
  return [this](outside::Severity severity, const std::string& message) {
    Write(severity, message);
  };
}

bool OutsideServices::Busy() const {
  return !continuations_.Empty() || (services_ && services_->Busy());
}
