#include "app/HeadlessPlay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/EventLog.h"
#include "app/PlayDriver.h"
#include "app/PlayScript.h"
#include "app/Taps.h"
#include "audio/SoundManager.h"
#include "engine/input/Input.h"
#include "game/GameController.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "services/Bridge.h"
#include "services/OutsideServices.h"
#include "services/SettleServices.h"
#include "services/TestAdOverlay.h"
#include "ui/GamePlay.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"

namespace app {

namespace {
// With nothing left to play, a run without a frame budget stops this much
// real time later.
constexpr double kIdleSeconds = 20;
// The headless clock's frame rate.
constexpr double kFramesPerSecond = 60;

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

// Every headless run ends: without --frames, after a minute of its clock, or
// as long as its taps and its replay (and the idle time after it) need.
long FrameBudget(const AppOptions& options, const RunFiles& files) {
  if (options.frames) return *options.frames;
  long frames = kDefaultHeadlessFrames;
  for (const Click& click : options.clicks) frames = std::max(frames, click.frame + 2);
  for (const Tap& tap : options.taps) frames = std::max(frames, tap.frame + 2);
  if (files.replay && !files.replay->empty()) {
    double seconds = files.replay->back().t + kIdleSeconds;
    frames = std::max(frames, static_cast<long>(std::ceil(seconds * kFramesPerSecond)) + 2);
  }
  return frames;
}
}  // namespace

void StartLevel(engine::Engine& engine, int level) {
  // The first run would open level 1 on its own; this start replaces that,
  // and the screen it replaces is no part of what the run reports.
  SectionSettings::SetFirstOpen(false);
  struct Unheard : PlayEvents::Recorder {
    void Record(const std::string&, const PlayEvents::Fields&) override {}
  } unheard;
  {
    PlayEvents::Attach quiet(unheard);
    engine.Frame();
    if (UIController* ui = UIController::instance.get()) {
      ui->HideMainMenu();
      // A stored current level of the last one opens the level select on start.
      if (ui->listLevel) ui->listLevel->OnClose();
    }
  }
  if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay) ui->gamePlay->OnOpen();
  // Play has its own music, whichever screen the start opened.
  if (SoundManager* sound = SoundManager::instance.get())
    sound->PlayBackgroundSound(sound->listMusicGamePlay);
  GameController* game = GameController::instance.get();
  if (!game) return;
  game->LoadLevel(level);
  if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(game->currentLevelID);
}

int RunHeadlessPlay(engine::Engine& engine, const AppOptions& options) {
  std::string error;
  int status = 0;
  std::optional<RunFiles> files = OpenRunFiles(options, error, status);
  if (!files) {
    std::cerr << "ferrowick: " << error << "\n";
    return status;
  }
  return RunHeadlessPlay(engine, options, *files);
}

int RunHeadlessPlay(engine::Engine& engine, const AppOptions& options, RunFiles& files) {
  std::unique_ptr<PlayDriver> driver;
  if (files.replay) {
    driver = std::make_unique<ReplayDriver>(*files.replay);
  } else if (options.autoplay) {
    const auto& nudge = options.autoplayNudge;
    driver = std::make_unique<AutoPlayer>(engine::Vector2{nudge[0], nudge[1]},
                                          engine::Vector2{nudge[2], nudge[3]});
  }
  EventLog log(engine, files.events.get());
  PlayEvents::Attach attach(log);
  Taps taps(options.taps);

  const long budget = FrameBudget(options, files);
  long frame = 0;
  if (options.level && budget > 0) {
    StartLevel(engine, *options.level);
    ++frame;
  }
  const long levelFrame = frame;
  double idleSince = -1;
  // A full-screen ad that shows plays to its end, past the level's end and the default budget.
  auto adShows = [&engine] { return TestAdOverlay::Showing(engine); };
  for (; (frame < budget || (!options.frames && adShows())) && !engine.QuitRequested(); ++frame) {
    if (options.level && log.Ended() && !options.playOn && !adShows()) break;
    if (log.WriteFailed()) break;
    if (driver) {
      driver->BeforeFrame(engine, log);
      if (driver->Finished() && !options.frames) {
        double now = engine.GetTime().RealTime();
        if (idleSince < 0) idleSince = now;
        if (now - idleSince > kIdleSeconds) break;
      }
    }
    InjectClicks(engine, options.clicks, frame);
    taps.BeforeFrame(engine, frame);
    if (auto* outside = engine.FindService<OutsideServices>()) outside->WaitForAds();
    engine.Frame();
    // A level that could not be made has reported why; nothing could ever end it.
    if (options.level && frame == levelFrame && !log.LevelStarted()) {
      std::cerr << "ferrowick: level " << *options.level << " could not be loaded\n";
      return 2;
    }
  }
  if (files.events) files.events->close();
  if (log.WriteFailed() || (files.events && !*files.events)) {
    std::cerr << "ferrowick: writing " << options.events.string() << " failed";
    if (!log.WriteError().empty()) std::cerr << " (" << log.WriteError() << ")";
    std::cerr << "\n";
    return 1;
  }
  // What the answers to the run's requests change still shows in its log and files.
  SettleServices(engine);
  if (!options.frames && frame >= budget)
    std::cerr << "ferrowick: stopped after " << budget << " frames (--frames N sets the limit)\n";
  return 0;
}

}  // namespace app
