#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

#include "outside/AnalyticsSuite.h"
#include "outside/Logger.h"
#include "outside/ServiceSettings.h"
#include "outside/Worker.h"

namespace outside {

// Every event goes, in order, as one JSON line into analytics.jsonl in the
// data folder. With an upload address, events also wait in an outbox file
// until a POST of their batch is acknowledged; each carries a stable id, so a
// batch sent again after a crash can be recognised by the server.
class DesktopAnalytics : public AnalyticsSuite {
 public:
  DesktopAnalytics(const ServiceSettings& settings, Logger log);
  ~DesktopAnalytics() override;

  void CheckAndFixDependenciesAsync(
      std::function<void(const TaskResult&, DependencyStatus)> done) override;
  void LogEvent(const std::string& name, const EventParameters& parameters) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  bool Busy() const override;

  static constexpr size_t kBatchSize = 50;

 private:
  struct Pending {
    std::string id;
    std::chrono::system_clock::time_point time;
    std::string name;
    EventParameters parameters;
  };
  void Record(const Pending& event);
  void LoadOutbox();
  void ScheduleUpload(std::chrono::milliseconds delay);
  void Upload();

  ServiceSettings settings_;
  Logger log_;
  std::string runId_;
  std::atomic<uint64_t> sequence_{0};
  std::atomic<bool> collecting_{true};

  std::mutex outboxMutex_;
  std::deque<std::string> outbox_;  // event lines not yet acknowledged, oldest first
  bool uploadScheduled_ = false;
  std::chrono::milliseconds backoff_{0};
  std::atomic<int> postsInFlight_{0};

  // Declared last: their threads end before the state they use.
  Worker uploader_;
  Worker writer_;
};

}  // namespace outside
