/*
 * Guards the deque with a mutex that is held just while an action is added, taken out or looked
 * for, so a long action does not block the threads that add more.
 */
#include "outside/MainThreadQueue.h"

namespace outside {

void MainThreadQueue::Enqueue(Action action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
}

bool MainThreadQueue::RunOne() {
  Action action;
  {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return false;
    action = std::move(actions_.front());
    actions_.pop_front();
  }
  // Run unlocked: the action may queue more.
  if (action) action();
  // An empty action is dropped without a call but still counts as run.
  return true;
}

bool MainThreadQueue::RunAll() {
  bool ran = false;
  while (RunOne()) ran = true;
  return ran;
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return actions_.empty();
}

}  // namespace outside
