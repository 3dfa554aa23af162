#pragma once

#include <optional>
#include <vector>

#include "app/EventLog.h"
#include "app/PlayScript.h"
#include "engine/core/Engine.h"

class Level;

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

// A straight stroke in world units.
struct Stroke {
  engine::Vector2 from, to;
  // Game seconds after the previous stroke's release at which this one is pressed (the
  // press freezes time); 0: at the next freeze.
  float after = 0;
};

// Draws strokes as a player would: each one when time is frozen and the level
// takes input (or, for a timed stroke, at its moment while time runs), pressed,
// dragged over a few frames and released.
class StrokePlayer : public PlayDriver {
 public:
  static constexpr int kDragFrames = 6;

  void BeforeFrame(engine::Engine& engine, const EventLog& log) override;
  bool Finished() const override { return finished_; }

 protected:
  // The stroke of this step, or nothing to stop playing.
  virtual std::optional<Stroke> StrokeAt(int step, engine::Engine& engine, Level& level) = 0;
  // Whether a stroke may follow the given number of strokes drawn.
  virtual bool HasStepAfter(int drawn, const Level& level) const = 0;
  // When the stroke of this step (never the first) is pressed: Stroke::after.
  virtual float PressAfter(int, const Level&) { return 0; }

 private:
  enum class Phase { WaitForStroke, Dragging, WaitForTime };

  void Press(engine::Engine& engine, Level& level);

  Phase phase_ = Phase::WaitForStroke;
  int step_ = 0;
  int frame_ = 0;
  Stroke stroke_;
  bool finished_ = false;
  float pressAfter_ = 0;
  double resumedAt_ = 0;  // game time when time ran again after the last release
};

// Draws the level's own hint strokes, one per hint step.
class AutoPlayer : public StrokePlayer {
 public:
  AutoPlayer() = default;
  // Every stroke starts startNudge and ends endNudge away from its hint.
  AutoPlayer(engine::Vector2 startNudge, engine::Vector2 endNudge)
      : startNudge_(startNudge), endNudge_(endNudge) {}

 protected:
  std::optional<Stroke> StrokeAt(int step, engine::Engine& engine, Level& level) override;
  bool HasStepAfter(int drawn, const Level& level) const override;
  float PressAfter(int step, const Level& level) override;

 private:
  engine::Vector2 startNudge_, endNudge_;
};

}  // namespace app
