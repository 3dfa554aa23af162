#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

// A parameterless (or typed) action that can be handed around, tested for
// presence and compared: copies of one callback are equal, so the same
// callback that was added as a listener can be removed again.
template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: "no callback"
  template <class F>
    requires std::is_invocable_v<F&, Args...> && (!std::is_same_v<std::decay_t<F>, Callback>)
  Callback(F&& action)  // NOLINT: made from any action
      : action_(std::forward<F>(action)), id_(NextId()) {}

  void operator()(Args... args) const {
    if (action_) action_(args...);
  }
  explicit operator bool() const { return static_cast<bool>(action_); }
  bool operator==(const Callback& other) const { return id_ == other.id_; }

 private:
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }

  std::function<void(Args...)> action_;
  uint64_t id_ = 0;
};
