#pragma once

#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

// A handle to a sequence: tweens, intervals and callbacks on one timeline, played as one
// tween (its own delay, loops, time mode and callbacks). A tween placed in a sequence is
// played by it and takes its time mode; endless loops of a placed tween play once. Build
// an inner sequence completely before placing it in an outer one.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start of the tween or callback placed last.
  Sequence& Join(const Tween& tween);
  // At `at` seconds from the start of the timeline.
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // Moves everything placed so far later by `seconds`.
  Sequence& PrependInterval(float seconds);

 private:
  detail::SequenceCore* Timeline() const;
  // The tween's state when it may go into this sequence: alive, not started, not placed yet.
  std::shared_ptr<detail::TweenCore> Placeable(const Tween& tween) const;
};

}  // namespace engine
