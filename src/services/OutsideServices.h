#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "outside/Logger.h"
#include "outside/MainThreadQueue.h"
#include "outside/ServiceSet.h"
#include "outside/ServiceSettings.h"

// The outside services of this run, reached by Bridge and the service
// managers: the desktop stand-ins, unless a test installs fakes first. Also
// the analytics suite's continue-on-main-thread facility, drained at the start
// of every frame. The engine's Service<OutsideServices>().
class OutsideServices : public engine::FrameSystem {
 public:
  explicit OutsideServices(engine::Engine& engine);
  ~OutsideServices() override;

  // The settings of assets/Settings/Services.json; changes count until the
  // services are first used.
  outside::ServiceSettings& Settings() { return settings_; }
  void Install(outside::ServiceSet services);
  // Makes the desktop stand-ins on first use.
  outside::ServiceSet& Get();

  // Runs action on the main thread at the start of the next frame; any thread.
  void ContinueOnMainThread(std::function<void()> action);
  // Writes to the engine log from any thread: at once on the main thread,
  // else at the start of the next frame.
  outside::Logger Logger();

  // A request is unanswered or an answer waits for the main thread.
  bool Busy() const;

  void BeginFrame() override { continuations_.RunAll(); }
  // The continuations waiting now and those they queue; answers whether any ran.
  bool RunContinuations() { return continuations_.RunAll(); }

 private:
  void Write(outside::Severity severity, const std::string& message);

  engine::Engine& engine_;
  std::thread::id mainThread_;
  outside::ServiceSettings settings_;
  outside::MainThreadQueue continuations_;
  std::optional<outside::ServiceSet> services_;  // last: their threads end first
};
