// The level select while it scrolls, at 1080x1920: the real main scene, the
// list opened from the main menu, the list moved on by a quick flick's distance every frame, for
// the game's 200 levels and for 2,000. Counters: the draw calls of the frame,
// the cells ever made, the most cells that fit the viewport at once, and the most
// megabytes the sprites' textures (level pictures among them) held at once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"

namespace {

struct LevelSelect {
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / "ferrowick-bench-level-select";
  std::unique_ptr<engine::Engine> engine;
  engine::RecyclingListView* list = nullptr;

  explicit LevelSelect(int levels) {
    engine = QuietEngine(dataDir);
    SectionSettings::SetFirstOpen(false);
    SectionSettings::SetLastLevel(40);
    SectionSettings::SetCurrentLevel(40);
    for (int i = 0; i < 200; ++i)
      LevelData(i).SetState(i < 39    ? LevelState::Pass
                            : i == 39 ? LevelState::Processing
                                      : LevelState::Lock);
    Render();
    if (!engine::LoadScene(*engine, "Scene/Main")) return;
    engine->RunFrames(2);
    GameController& game = *GameController::instance;
    for (int i = static_cast<int>(game.levels.size()); i < levels; ++i) game.levels.emplace_back(i);
    ListLevel& select = *ListLevel::instance;
    select.totalLevel = levels;
    UIController::instance->OnClickSelectLevel();  // from the main menu
    list = select.scroller.get();
    engine->RunSeconds(1);
    Render().DrawScreen();  // uploads textures, fills the glyph cache
    Render().Device()->Finish();
  }
  ~LevelSelect() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  engine::Renderer& Render() { return engine->Service<engine::Renderer>(); }
  int MostVisible() {
    return static_cast<int>(std::ceil(list->Viewport().GetRect().height / 300)) + 1;
  }
};

// One frame of the game's code and the triangles of the camera and the canvas,
// with no call into SDL.
void BM_LevelSelectScrollFramePrepare(benchmark::State& state) {
  LevelSelect select(static_cast<int>(state.range(0)));
  engine::Camera* camera = engine::Camera::Main(*select.engine);
  auto& ui = select.engine->Service<engine::UiSystem>();
  engine::DrawList world, screen;
  float step = 40;  // 2,400 units a second
  size_t most = 0, spriteBytes = 0;
  for (auto _ : state) {
    float at = select.list->ScrollPosition() + step;
    if (at < 0 || at > select.list->ScrollSize()) step = -step;
    select.list->SetScrollPosition(at);
    select.engine->Frame();
    world.Clear();
    select.Render().Collect(*camera, world);
    screen.Clear();
    ui.DrawOverlay(screen);
    most = std::max(most, world.Batches().size() + screen.Batches().size());
    spriteBytes = std::max(spriteBytes, engine::RasterCache::Get().Bytes());
    benchmark::DoNotOptimize(screen.Vertices().data());
  }
  state.counters["drawCallsMost"] = static_cast<double>(most);
  state.counters["cellsMade"] = select.list->CreatedCellCount();
  state.counters["cellsFitting"] = select.MostVisible();
  state.counters["spriteMBMost"] = static_cast<double>(spriteBytes) / (1 << 20);
}
BENCHMARK(BM_LevelSelectScrollFramePrepare)
    ->ArgName("levels")
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
