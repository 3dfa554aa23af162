#include "app/HeadlessPlay.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "app/EventLog.h"
#include "app/PlayDriver.h"
#include "app/PlayScript.h"
#include "engine/input/Input.h"
#include "game/GameController.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "services/Bridge.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"

namespace app {

namespace {
// With nothing left to play, a run without a frame budget stops this much
// real time later.
constexpr double kIdleSeconds = 20;

// Presses the taps that start at this frame and releases those that started at the one before.
void InjectClicks(engine::Engine& engine, const std::vector<Click>& clicks, long frame) {
  engine::Input& input = engine.Service<engine::Input>();
  for (const Click& click : clicks) {
    engine::Vector2 screen{static_cast<float>(click.x),
                           static_cast<float>(engine.ScreenHeight() - click.y)};
    if (click.frame == frame) input.InjectPointer(engine::InputEvent::Kind::PointerDown, screen);
    if (click.frame + 1 == frame) input.InjectPointer(engine::InputEvent::Kind::PointerUp, screen);
  }
}
}  // namespace

void StartLevel(engine::Engine& engine, int level) {
  // The first run would open level 1 on its own; this start replaces that.
  SectionSettings::SetFirstOpen(false);
  engine.Frame();
  if (UIController* ui = UIController::instance.get()) {
    ui->HideMainMenu();
    if (ui->gamePlay) ui->gamePlay->OnOpen();
  }
  GameController* game = GameController::instance.get();
  if (!game) return;
  game->LoadLevel(level);
  if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(game->currentLevelID);
}

int RunHeadlessPlay(engine::Engine& engine, const AppOptions& options) {
  std::unique_ptr<PlayDriver> driver;
  if (!options.replay.empty()) {
    std::string error;
    auto steps = ReadPlayScript(options.replay, error);
    if (!steps) {
      std::cerr << "ferrowick: " << error << "\n";
      return 2;
    }
    driver = std::make_unique<ReplayDriver>(std::move(*steps));
  } else if (options.autoplay) {
    const auto& nudge = options.autoplayNudge;
    driver = std::make_unique<AutoPlayer>(engine::Vector2{nudge[0], nudge[1]},
                                          engine::Vector2{nudge[2], nudge[3]});
  }
  std::ofstream eventsFile;
  if (!options.events.empty()) {
    eventsFile.open(options.events);
    if (!eventsFile) {
      std::cerr << "ferrowick: cannot write " << options.events.string() << "\n";
      return 1;
    }
  }
  EventLog log(engine, eventsFile.is_open() ? &eventsFile : nullptr);
  PlayEvents::Attach attach(log);

  long frame = 0;
  if (options.level) {
    StartLevel(engine, *options.level);
    ++frame;
  }
  bool played = options.level.has_value() || driver;
  double idleSince = -1;
  for (; !engine.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    if (played && log.Ended()) break;
    if (driver) {
      driver->BeforeFrame(engine, log);
      if (driver->Finished() && !options.frames) {
        double now = engine.GetTime().RealTime();
        if (idleSince < 0) idleSince = now;
        if (now - idleSince > kIdleSeconds) break;
      }
    }
    InjectClicks(engine, options.clicks, frame);
    engine.Frame();
  }
  if (options.level && !log.LevelStarted()) {
    std::cerr << "ferrowick: level " << *options.level << " could not be started\n";
    return 1;
  }
  return 0;
}

}  // namespace app
