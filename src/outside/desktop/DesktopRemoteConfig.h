#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "outside/Logger.h"
#include "outside/RemoteConfig.h"
#include "outside/ServiceSettings.h"
#include "outside/Worker.h"

namespace outside {

// Fetches a JSON object of texts by GET from the configured address.
// Activated values are kept in remote_config.json in the data folder, and the
// next run starts from them until its own fetch is activated.
class DesktopRemoteConfig : public RemoteConfig {
 public:
  DesktopRemoteConfig(const ServiceSettings& settings, Logger log);

  void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults,
                        TaskCallback done) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, TaskCallback done) override;
  ConfigInfo Info() const override;
  void ActivateAsync(std::function<void(const TaskResult&, bool)> done) override;
  std::vector<std::string> Keys() const override;
  ConfigValue GetValue(const std::string& key) const override;
  bool Busy() const override { return worker_.Busy(); }

 private:
  TaskResult Fetch(std::chrono::seconds cacheExpiration);
  TaskResult Fail(FetchFailureReason reason, const std::string& why);

  ServiceSettings settings_;
  Logger log_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_, activated_;
  std::optional<std::map<std::string, std::string>> fetched_;  // not yet activated
  ConfigInfo info_;
  Worker worker_;  // last: its thread ends before the state it uses
};

}  // namespace outside
