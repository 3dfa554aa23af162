// The frame in which a popup opens, at 1080x1920: the real main scene with
// level 7 in play (left, for the level select, as the result popups leave it),
// then the popup's OnOpen, one frame of the game's code and the triangles of
// the canvas (no call into SDL). Closing it again, and the frames that settle
// the closing, are not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "ui/GamePlay.h"
#include "ui/HighlightHintPopup.h"
#include "ui/ListLevel.h"
#include "ui/LosePopup.h"
#include "ui/RateController.h"
#include "ui/RatePopup.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

namespace {

struct InPlay {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-popups";
  std::unique_ptr<engine::Engine> engine;

  InPlay() {
    engine = QuietEngine(dataDir);
    SectionSettings::SetFirstOpen(false);
    SectionSettings::SetLastLevel(7);
    SectionSettings::SetCurrentLevel(7);
    engine->Service<engine::Renderer>();
    if (!engine::LoadScene(*engine, "Scene/Main")) return;
    engine->RunFrames(2);
    UIController& ui = *UIController::instance;
    ui.HideMainMenu();
    GameController::instance->LoadLevel(7);
    ui.gamePlay->OnOpen();
    engine->RunSeconds(1);
  }
  ~InPlay() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
};

void OpenPopup(benchmark::State& state, const std::function<void()>& open,
               const std::function<void()>& close, bool leavePlay = false) {
  InPlay play;
  if (leavePlay) GameController::instance->DestroyLevel();
  auto& ui = play.engine->Service<engine::UiSystem>();
  engine::DrawList screen;
  // Once untimed: first-use costs (fonts, sprites, templates) belong to loading.
  open();
  play.engine->RunFrames(2);
  ui.DrawOverlay(screen);
  close();
  play.engine->RunFrames(2);
  for (auto _ : state) {
    open();
    play.engine->Frame();
    screen.Clear();
    ui.DrawOverlay(screen);
    benchmark::DoNotOptimize(screen.Vertices().data());
    state.PauseTiming();
    close();
    play.engine->RunFrames(2);
    state.ResumeTiming();
  }
}

void BM_OpenWinPopup(benchmark::State& state) {
  OpenPopup(
      state, [] { UIController::instance->winPopup->OnOpen(); },
      [] {
        UIController::instance->winPopup->OnClose();
        GameController::instance->currentLevelID = 7;
      });
}
void BM_OpenLosePopup(benchmark::State& state) {
  OpenPopup(
      state, [] { UIController::instance->losePopup->OnOpen(); },
      [] { UIController::instance->losePopup->OnClose(); });
}
void BM_OpenLevelSelect(benchmark::State& state) {
  OpenPopup(
      state, [] { ListLevel::instance->OnOpen(false, false); },
      [] { ListLevel::instance->OnClose(); }, true);
}
void BM_OpenHintOffer(benchmark::State& state) {
  OpenPopup(
      state, [] { UIController::instance->gamePlay->highlightHintPopup->OnOpen(); },
      [] { UIController::instance->gamePlay->highlightHintPopup->OnClose(); });
}
void BM_OpenRatePrompt(benchmark::State& state) {
  OpenPopup(
      state, [] { RateController::instance->ratePopup->OnOpen(); },
      [] { RateController::instance->ratePopup->OnClose(); });
}
BENCHMARK(BM_OpenWinPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenLosePopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenLevelSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenHintOffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRatePrompt)->Unit(benchmark::kMicrosecond);

}  // namespace
