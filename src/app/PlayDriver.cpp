/*
 * Turns recorded events or hint lines into pointer input, frame by frame, once the log says the
 * level has started. The replay driver goes by the log's clock, while the stroke player goes by
 * game time and time scale. A stroke runs through the phases WaitForStroke, Dragging and
 * WaitForTime and back. The subclass is asked where a stroke lies, when it is due and whether
 * another may follow.
 */
#include "app/PlayDriver.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "hints/Hint.h"

namespace app {

void ReplayDriver::BeforeFrame(engine::Engine& engine, const EventLog& log) {
  if (!log.LevelStarted()) return;
  auto& input = engine.Service<engine::Input>();
  // The frame about to run starts one frame's time after now.
  double upcoming = log.Elapsed() + 1.0 / 60.0;
  // Steps are in time order, so the loop can stop at the first one that is not yet due. At 0.5 s
  // elapsed, upcoming is about 0.517, so a step at 0.51 goes in now and one at 0.52 waits a frame.
  // Steps due together are injected in file order.
  while (next_ < steps_.size() && steps_[next_].t <= upcoming + 1e-9) {
    input.InjectWorldPointer(steps_[next_].kind, steps_[next_].world);
    ++next_;
  }
}

void StrokePlayer::BeforeFrame(engine::Engine& engine, const EventLog& log) {
  using Kind = engine::InputEvent::Kind;
  GameController* game = GameController::instance.get();
  Level* level = game ? game->currentLevel.get() : nullptr;
  if (finished_ || !log.LevelStarted() || !level) return;
  auto& input = engine.Service<engine::Input>();
  const engine::Time& time = engine.GetTime();
  bool frozen = time.TimeScale() == 0;
  switch (phase_) {
    case Phase::WaitForStroke: {
      if (level->IsBlocked()) return;
      // A freeze comes first even for a timed stroke: nothing moves until a stroke is drawn.
      bool due = pressAfter_ > 0 && time.GameTime() - resumedAt_ >= pressAfter_ - 1e-6;
      if (frozen || due) Press(engine, *level);
      return;
    }
    case Phase::Dragging:
      // The press took a frame of its own. Six moves follow at 1/6, 2/6 and so on up to the end
      // point, and the release comes in the seventh frame.
      if (++frame_ <= kDragFrames) {
        float t = static_cast<float>(frame_) / kDragFrames;
        input.InjectWorldPointer(Kind::PointerMove,
                                 engine::Vector2::Lerp(stroke_.from, stroke_.to, t));
      } else {
        input.InjectWorldPointer(Kind::PointerUp, stroke_.to);
        ++step_;
        phase_ = Phase::WaitForTime;
        // With every step drawn, the level may never freeze again: nothing is left to do.
        if (!HasStepAfter(step_, *level)) finished_ = true;
      }
      return;
    case Phase::WaitForTime:
      // The freeze of the stroke just released may still hold here. Without this wait it would
      // pass for the next stroke's freeze.
      if (frozen) return;
      resumedAt_ = time.GameTime();
      // step_ already counts the released stroke, so this asks about the next one.
      pressAfter_ = PressAfter(step_, *level);
      phase_ = Phase::WaitForStroke;
      return;
  }
}

void StrokePlayer::Press(engine::Engine& engine, Level& level) {
  std::optional<Stroke> stroke = StrokeAt(step_, engine, level);
  if (!stroke) {
    finished_ = true;
    return;
  }
  stroke_ = *stroke;
  engine.Service<engine::Input>().InjectWorldPointer(engine::InputEvent::Kind::PointerDown,
                                                     stroke_.from);
  frame_ = 0;
  phase_ = Phase::Dragging;
}

std::optional<Stroke> AutoPlayer::StrokeAt(int step, engine::Engine&, Level& level) {
  if (step >= static_cast<int>(level.hints.size())) return std::nullopt;
  const Hint* hint = level.hints[step].get();
  const engine::LineRenderer* line = hint ? hint->lineRenderer.get() : nullptr;
  if (!line || line->PositionCount() < 2) {
    engine::LogWarning("Autoplay: hint step " + std::to_string(step) + " has no stroke");
    return std::nullopt;
  }
  // Only the line's first and last points count; a bend between them is drawn straight.
  return Stroke{line->GetPosition(0).XY() + startNudge_,
                line->GetPosition(line->PositionCount() - 1).XY() + endNudge_, hint->drawAfter};
}

float AutoPlayer::PressAfter(int step, const Level& level) {
  // A missing hint gives 0, so the player waits for a freeze, and StrokeAt then ends the play with
  // a warning.
  if (step >= static_cast<int>(level.hints.size()) || !level.hints[step]) return 0;
  return level.hints[step]->drawAfter;
}

bool AutoPlayer::HasStepAfter(int drawn, const Level& level) const {
  return drawn < static_cast<int>(level.hints.size());
}

}  // namespace app
