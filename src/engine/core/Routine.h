#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Time;

// What a suspended routine waits for. Set by the awaitables below; read by the
// scheduler once the routine has suspended.
struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition, Child };
  Kind kind = Kind::None;
  double seconds = 0;  // duration, turned into a deadline by the scheduler
  double deadline = 0;
  std::function<bool()> condition;
  std::coroutine_handle<> child;  // an unstarted routine to run and wait for
};

// A timed routine: a coroutine that a component runs over several frames.
//   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;  // what ended it, reported by the scheduler
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.Release()) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting another routine runs it on the same owner and resumes when it ends.
  bool await_ready() const noexcept { return !handle_; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    waiting.promise().wait = {RoutineWait::Kind::Child, 0, 0, {}, Release()};
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaitable {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) { waiting.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time: stands still while the time scale is 0.
inline detail::WaitAwaitable WaitForSeconds(float seconds) {
  return {{RoutineWait::Kind::GameSeconds, seconds, 0, {}, {}}};
}
// Seconds of real time, whatever the time scale.
inline detail::WaitAwaitable WaitForRealSeconds(float seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds, 0, {}, {}}};
}
inline detail::WaitAwaitable NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, 0, {}, {}}}; }
// After the frame has been drawn.
inline detail::WaitAwaitable EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, 0, {}, {}}}; }
inline detail::WaitAwaitable WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Condition, 0, 0, std::move(condition), {}}};
}

// Identifies a started routine so that it can be stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Runs the routines of all components. A routine runs its first step when it
// is started; later steps run after the frame's per-frame step, or after the
// frame is drawn for EndOfFrame. A stopped routine is destroyed without resuming.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const;

  void ResumeFrameWaits();
  void ResumeEndOfFrameWaits();

 private:
  struct Record {
    uint64_t id = 0;
    const Component* owner = nullptr;
    std::weak_ptr<void> ownerToken;
    Routine::Handle handle;
    uint64_t parent = 0;    // the routine waiting for this one, if any
    int64_t waitFrame = 0;  // frame in which the current wait began
    bool running = false;   // inside resume(): its frame must not be destroyed now
    bool done = false;
    ~Record() {
      if (handle) handle.destroy();
    }
  };
  void Step(Record& record);
  void Report(const Record& record, std::exception_ptr error) const;
  void Finish(Record& record);
  void Sweep();
  Record* Find(uint64_t id) const;
  bool Due(const Record& record, bool endOfFrame) const;

  const Time& time_;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Record>> records_;
  int passDepth_ = 0;
};

}  // namespace engine
