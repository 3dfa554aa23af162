#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class Log;

// Carries work from other threads (answers of outside services) onto the main thread:
// any thread posts, the frame drains. Hold it by shared_ptr from a worker thread: once
// the engine has ended, posts are refused instead of reaching a dead scene.
class MainThreadDispatcher {
 public:
  using Action = std::function<void()>;

  // Queues an action for the next drain; false (and the action dropped) once closed.
  bool Post(Action action);
  // Runs, in posting order, every action queued before the call; actions posted while it
  // runs wait for the next drain. A throwing action is logged and the rest still run.
  void Drain(Log& log);
  // Drops what is queued and refuses later posts.
  void Close();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Action> queue_;
  bool closed_ = false;
};

}  // namespace engine
