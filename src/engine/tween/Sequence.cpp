/*
 * Passes building calls on to the SequenceCore behind the handle and returns the handle, so calls
 * can be chained. Tweens go through Placeable() first, while intervals and callbacks need only a
 * live timeline; a call that fails its check changes nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

detail::SequenceCore* Sequence::Timeline() const {
  return static_cast<detail::SequenceCore*>(Live());
}

std::shared_ptr<detail::TweenCore> Sequence::Placeable(const Tween& tween) const {
  detail::SequenceCore* timeline = Timeline();
  if (!timeline) return nullptr;
  auto child = tween.Core();
  // A timeline that is itself placed takes no more tweens: the outer one worked out its own end
  // from this Span() when placing it and would not see it grow.
  if (!child || child->Stopped() || child->nested || child->startFired || timeline->nested ||
      child.get() == timeline) {
    LogWarning(
        "Tween not placed in the sequence: it is gone, started or placed already, or the sequence "
        "is placed itself");
    return nullptr;
  }
  return child;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto child = Placeable(tween)) Timeline()->Append(std::move(child));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto child = Placeable(tween)) Timeline()->Join(std::move(child));
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (auto child = Placeable(tween)) Timeline()->Insert(at, std::move(child));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* timeline = Timeline()) timeline->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // A callback has no length. After a 2 second tween it sits at 2, and a tween appended next
  // starts at 2 as well.
  if (auto* timeline = Timeline()) timeline->InsertCallback(timeline->End(), std::move(callback));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* timeline = Timeline()) timeline->PrependInterval(seconds);
  return *this;
}

}  // namespace engine
