#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "outside/Task.h"

namespace outside {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

using ParameterValue = std::variant<std::string, int64_t, double>;
// Named parameters of one event, in the order they were given.
using EventParameters = std::vector<std::pair<std::string, ParameterValue>>;

// The analytics suite: its start-up check and its event log.
class AnalyticsSuite {
 public:
  virtual ~AnalyticsSuite() = default;

  virtual void CheckAndFixDependenciesAsync(
      std::function<void(const TaskResult&, DependencyStatus)> done) = 0;
  // Cheap on the calling thread: the event is stamped and handed over.
  virtual void LogEvent(const std::string& name, const EventParameters& parameters = {}) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // Whether an operation the suite started has not answered yet.
  virtual bool Busy() const { return false; }
};

}  // namespace outside
