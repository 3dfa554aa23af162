#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "services/AdsManager.h"

// Where the ad services' answers pass: on the main thread they reach the
// manager at once, from other threads through its queue, and once the manager
// is gone they are dropped.
class AdsManager::Gate {
 public:
  explicit Gate(AdsManager* manager) : manager_(manager) {}

  static void Call(const std::shared_ptr<Gate>& gate, std::function<void(AdsManager&)> answer) {
    if (std::this_thread::get_id() == gate->mainThread_) {
      if (AdsManager* manager = gate->manager_.load()) answer(*manager);
      return;
    }
    std::lock_guard lock(gate->mutex_);
    if (AdsManager* manager = gate->manager_.load())
      manager->ExecuteOnMainThread.Enqueue([gate, answer] { Call(gate, answer); });
  }

  void Close() {
    std::lock_guard lock(mutex_);
    manager_ = nullptr;
  }

 private:
  std::mutex mutex_;
  std::atomic<AdsManager*> manager_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

template <class... Args>
std::function<void(Args...)> AdsManager::Relay(
    std::type_identity_t<std::function<void(AdsManager&, Args...)>> answer) {
  return [gate = gate_, answer](Args... args) {
    Gate::Call(gate, [answer, args...](AdsManager& ads) { answer(ads, args...); });
  };
}
