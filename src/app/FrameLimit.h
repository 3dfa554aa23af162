#pragma once

#include "engine/core/Engine.h"

namespace app {

// Asks the engine to quit once a number of frames has run, so that --frames
// ends a run in a window as it does headless.
class FrameLimit : public engine::FrameSystem {
 public:
  explicit FrameLimit(engine::Engine& engine) : engine_(engine) {}

  void Set(long frames) {
    left_ = frames;
    if (left_ <= 0) engine_.Quit();
  }
  void EndFrame() override {
    if (left_ > 0 && --left_ == 0) engine_.Quit();
  }

 private:
  engine::Engine& engine_;
  long left_ = -1;  // no limit
};

}  // namespace app
