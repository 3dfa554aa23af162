#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "outside/Task.h"

namespace outside {

using Clock = std::chrono::system_clock;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  Clock::time_point throttledEndTime{};
  Clock::time_point fetchTime{};  // of the last successful fetch
};

struct ConfigValue {
  std::optional<std::string> StringValue;  // nothing when the key has no value at all
};

// Remote configuration: defaults, a fetch from the server, and activation of
// what was fetched.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults,
                                TaskCallback done) = 0;
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, TaskCallback done) = 0;
  virtual ConfigInfo Info() const = 0;
  virtual void ActivateAsync(std::function<void(const TaskResult&, bool)> done) = 0;
  // The keys with a value, in the service's order.
  virtual std::vector<std::string> Keys() const = 0;
  virtual ConfigValue GetValue(const std::string& key) const = 0;
  virtual bool Busy() const { return false; }
};

// "2026-12-24 13:05:00": the default text form of a date and time, in UTC.
std::string FormatTime(Clock::time_point time);

}  // namespace outside
