#pragma once

#include <vector>

#include "app/EventLog.h"
#include "app/PlayScript.h"
#include "engine/core/Engine.h"

namespace app {

// Plays the pointer for a headless run, one frame at a time.
class PlayDriver {
 public:
  virtual ~PlayDriver() = default;
  // Injects what the pointer does in the frame about to run.
  virtual void BeforeFrame(engine::Engine& engine, const EventLog& log) = 0;
  // Nothing more will be played.
  virtual bool Finished() const = 0;
};

// Feeds the timed events of a replay file.
class ReplayDriver : public PlayDriver {
 public:
  explicit ReplayDriver(std::vector<PointerStep> steps) : steps_(std::move(steps)) {}
  void BeforeFrame(engine::Engine& engine, const EventLog& log) override;
  bool Finished() const override { return next_ >= steps_.size(); }

 private:
  std::vector<PointerStep> steps_;
  size_t next_ = 0;
};

// Draws the level's own hint strokes as a player would: one per hint step,
// each when time is frozen and the level takes input.
class AutoPlayer : public PlayDriver {
 public:
  static constexpr int kDragFrames = 6;

  AutoPlayer() = default;
  // Every stroke starts startNudge and ends endNudge away from its hint.
  AutoPlayer(engine::Vector2 startNudge, engine::Vector2 endNudge)
      : startNudge_(startNudge), endNudge_(endNudge) {}

  void BeforeFrame(engine::Engine& engine, const EventLog& log) override;
  bool Finished() const override { return finished_; }

 private:
  enum class Phase { WaitForFreeze, Dragging, WaitForTime };

  Phase phase_ = Phase::WaitForFreeze;
  int step_ = 0;
  int frame_ = 0;
  engine::Vector2 from_, to_;
  engine::Vector2 startNudge_, endNudge_;
  bool finished_ = false;
};

}  // namespace app
