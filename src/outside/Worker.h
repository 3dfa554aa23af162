#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace outside {

// A thread of a service's own that runs its jobs in order, each once its
// delay has passed. Jobs not yet started when it ends are dropped.
class Worker {
 public:
  using Job = std::function<void()>;
  using Duration = std::chrono::steady_clock::duration;

  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Post(Job job, Duration delay = Duration::zero());
  // A job waits or runs.
  bool Busy() const;
  // Set when the worker ends, so that long jobs can give up early.
  const std::atomic<bool>& Stopping() const { return stopping_; }

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Due time, then order of posting.
  std::multimap<std::chrono::steady_clock::time_point, Job> jobs_;
  bool running_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace outside
