/*
 * Keeps tweens and callbacks sorted by start time and plays them by moving one head along the
 * timeline. TweenCore::Goto() calls RenderAt() with a loop number and a head; RenderAt() steps
 * through the loops passed since the last call, and Seek() turns the head into positions for the
 * children. pass_ and head_ remember where playback stood, which decides the callbacks still due.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine::detail {

void SequenceCore::Place(Entry entry) {
  // upper_bound puts an entry after those with an equal start, so insertion order settles ties.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                             [](double start, const Entry& e) { return start < e.start; });
  entries_.insert(at, std::move(entry));
}

void SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
  at = std::max(at, 0.0);
  // An endless child can have an infinite Span(), which would push end_ to infinity.
  if (tween->loops < 0) tween->loops = 1;
  tween->nested = true;
  end_ = std::max(end_, at + tween->Span());
  lastStart_ = at;
  Place({at, std::move(tween), {}});
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  at = std::max(at, 0.0);
  end_ = std::max(end_, at);
  lastStart_ = at;
  Place({at, nullptr, std::move(callback)});
}

void SequenceCore::PrependInterval(double seconds) {
  seconds = std::max(seconds, 0.0);
  for (Entry& entry : entries_) entry.start += seconds;
  end_ += seconds;
  lastStart_ += seconds;
}

void SequenceCore::RenderAt(int64_t pass, double head, bool forward) {
  if (!forward) {
    pass_ = pass;
    Seek(head, false);
    return;
  }
  while (pass_ < pass) {
    // Finish the loop under way, then begin the next one.
    Seek(IsForwardPass(pass_) ? end_ : 0, IsForwardPass(pass_));
    if (Stopped()) return;
    ++pass_;
    if (IsForwardPass(pass_)) {
      RewindChildren();
      // Callbacks fire when their start is above head_, so -1 lets one placed at 0 fire again.
      head_ = -1;
    } else {
      head_ = end_;
    }
  }
  Seek(head, IsForwardPass(pass));
}

void SequenceCore::Seek(double head, bool forwardPass) {
  if (forwardPass) {
    for (size_t i = 0; i < entries_.size() && entries_[i].start <= head; ++i) {
      // Copies: a callback may add to or clear this sequence.
      Entry entry = entries_[i];
      if (entry.tween) {
        // Stops at the child's end: with start 1, span 2 and head 5 it goes to 2, not 4.
        entry.tween->Goto(std::min(head - entry.start, entry.tween->Span()));
      } else if (entry.start > head_ && entry.callback) {
        entry.callback();
      }
      if (Stopped()) return;
    }
  } else {
    for (size_t i = entries_.size(); i-- > 0;) {
      auto tween = entries_[i].tween;
      if (!tween) continue;
      double local = std::clamp(head - entries_[i].start, 0.0, tween->Span());
      // Children not yet past this point are left alone, as Goto() would otherwise play them
      // forward and fire callbacks.
      if (local < tween->pos) tween->Goto(local);
    }
  }
  head_ = head;
}

void SequenceCore::RewindChildren() {
  for (size_t i = entries_.size(); i-- > 0;)
    if (auto tween = entries_[i].tween) tween->Rewind();
}

void SequenceCore::Rewind() {
  RewindChildren();
  pass_ = 0;
  head_ = -1;
  ResetClock();
}

}  // namespace engine::detail
