/*
 * Guards one queue and one closed flag with a single mutex: Post adds under the lock, and Drain
 * and Close each take the whole queue out at once.
 */
#include "engine/core/MainThread.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool MainThreadDispatcher::Post(Action action) {
  if (!action) return false;
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  queue_.push_back(std::move(action));
  return true;
}

void MainThreadDispatcher::Drain(Log& log) {
  std::deque<Action> due;
  {
    std::lock_guard lock(mutex_);
    // The swap lets the actions run without the lock, so an action may call Post without a
    // deadlock.
    due.swap(queue_);
  }
  for (Action& action : due) {
    try {
      action();
    } catch (const std::exception& e) {
      log.Error(std::string("A main-thread action failed: ") + e.what());
    } catch (...) {
      log.Error("A main-thread action failed");
    }
  }
}

void MainThreadDispatcher::Close() {
  // Declared before the lock, so the dropped actions are destroyed after the mutex is released.
  std::deque<Action> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(queue_);
}

size_t MainThreadDispatcher::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
