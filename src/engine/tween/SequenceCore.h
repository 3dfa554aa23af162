#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Tweens and callbacks placed on one timeline. Children keep their own delay, ease and
// loops; endless children play one loop here. Moving forward shows the children that have
// begun in order of their start, so a later one wins over an earlier one on the same value.
class SequenceCore : public TweenCore {
 public:
  double Duration() const override { return end_; }

  void Insert(double at, std::shared_ptr<TweenCore> tween);
  void InsertCallback(double at, std::function<void()> callback);
  void Append(std::shared_ptr<TweenCore> tween) { Insert(end_, std::move(tween)); }
  void Join(std::shared_ptr<TweenCore> tween) { Insert(lastStart_, std::move(tween)); }
  void AppendInterval(double seconds) { end_ += std::max(seconds, 0.0); }
  void PrependInterval(double seconds);
  double End() const { return end_; }

  void Rewind() override;

 protected:
  void RenderAt(int64_t pass, double head, bool forward) override;

 private:
  struct Entry {
    double start;
    std::shared_ptr<TweenCore> tween;  // or
    std::function<void()> callback;
  };
  void Place(Entry entry);
  void Seek(double head, bool forwardPass);
  void RewindChildren();

  std::vector<Entry> entries_;  // by start, then by order of insertion
  double end_ = 0;
  double lastStart_ = 0;
  int64_t pass_ = 0;
  double head_ = -1;  // where the current loop stands; -1 before its first moment
};

}  // namespace engine::detail
