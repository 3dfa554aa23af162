#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Plays every tween of an engine, once per frame before the components' steps. A tween
// made during a frame (in a callback of another tween too) starts playing at the next one.
class Tweens : public FrameSystem {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}
  ~Tweens() override = default;

  // The service of the running engine.
  static Tweens& Current();

  void Add(std::shared_ptr<detail::TweenCore> tween);

  // Kills the tweens (not the ones inside sequences) of a target or with an id; returns how
  // many. With complete, each jumps to its end and fires OnComplete first.
  int Kill(const Object& target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);

  // Tweens being played, sequences counted once.
  size_t ActiveCount() const;

  void BeginFrame() override;

 private:
  template <class Match>
  int KillWhere(Match match, bool complete);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenCore>> playing_;
  std::vector<std::shared_ptr<detail::TweenCore>> added_;
};

}  // namespace engine
