#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace outside {

// First-in, first-out actions that any thread may add and the main thread runs.
class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  void Enqueue(Action action);
  // Runs the oldest actions until none is left, including those queued
  // meanwhile; answers whether any ran.
  bool RunAll();
  // Runs the oldest action, if any; answers whether one ran.
  bool RunOne();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Action> actions_;
};

}  // namespace outside
