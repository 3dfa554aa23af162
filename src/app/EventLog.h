#pragma once

#include <ostream>

#include "engine/core/Engine.h"
#include "game/PlayEvents.h"

namespace app {

// Writes play events as JSON lines, each with "t" (real seconds since the
// level's first frame) and "event", and notes when the level ended.
class EventLog : public PlayEvents::Recorder {
 public:
  EventLog(engine::Engine& engine, std::ostream* out) : engine_(engine), out_(out) {}

  void Record(const std::string& event, const PlayEvents::Fields& fields) override;

  bool LevelStarted() const { return started_; }
  // Real seconds since the level's first frame.
  double Elapsed() const;
  bool Ended() const { return ended_; }
  // A line that did not reach the file (a full disk): the log is no longer true.
  bool WriteFailed() const { return writeFailed_; }
  // What the system said when it failed, when it said anything.
  const std::string& WriteError() const { return writeError_; }

 private:
  engine::Engine& engine_;
  std::ostream* out_;
  double levelStart_ = 0;
  bool started_ = false;
  bool ended_ = false;
  bool writeFailed_ = false;
  std::string writeError_;
};

}  // namespace app
