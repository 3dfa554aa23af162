#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "outside/TestAdScreen.h"

// The desktop ad services' screen: their requests, from any thread, reach the
// test-ad overlay on the main thread at the next frame.
class GameAdScreen : public outside::TestAdScreen {
 public:
  explicit GameAdScreen(engine::Engine& engine)
      : engine_(&engine), mainThread_(engine.MainThread()) {}

  void ShowFullScreen(const outside::TestAd& ad, outside::TestAdAnswers answers) override;
  void SetBanner(int id, const std::string& label, bool visible) override;
  void RemoveBanner(int id) override;

 private:
  engine::Engine* engine_;  // used only by posted work, which runs while it lives
  std::shared_ptr<engine::MainThreadDispatcher> mainThread_;
};
