// The CPU cost of the UI canvas for a screen like the level select: 200 cells
// of an image, a button and a label under a masked scroll view. The drawing
// benchmark also runs without the labels (a label should cost less than the
// rest of its cell) and without the mask (every cell drawn).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

// Owns the engine and its data folder for one benchmark run. The interface is built once in the
// constructor, outside the timed loops.
struct UiScreen {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-ui";
  std::unique_ptr<engine::Engine> engine;
  engine::RectTransform* content = nullptr;

  explicit UiScreen(bool labelled = true, bool masked = true) {
    engine = QuietEngine(dataDir);
    engine::GameObject* root = engine->CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    engine::GameObject* view = engine->CreateGameObject("View", root);
    auto* viewRect = view->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no size delta make the view fill its parent.
    viewRect->SetAnchorMin({0, 0});
    viewRect->SetAnchorMax({1, 1});
    viewRect->SetSizeDelta({0, 0});
    view->AddComponent<engine::UiImage>();
    if (masked) view->AddComponent<engine::Mask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    engine::GameObject* list = engine->CreateGameObject("Content", view);
    content = list->AddComponent<engine::RectTransform>();
    // Anchored along the view's top edge with its pivot there too, the content takes the view's
    // width and hangs down 300 * 200 = 60000 units, one 300-unit row per cell.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 300 * 200});
    scroll->content = content;
    for (int i = 0; i < 200; ++i) {
      engine::GameObject* cell = engine->CreateGameObject("Cell", list);
      auto* rect = cell->AddComponent<engine::RectTransform>();
      rect->SetAnchorMin({0.5f, 1});
      rect->SetAnchorMax({0.5f, 1});
      rect->SetSizeDelta({900, 280});
      // Rows are 300 apart and cells 280 tall, which leaves gaps of 20. Cell 0 sits at -150 and
      // cell 199 at -59850, inside the content's 60000.
      rect->SetAnchoredPosition({0, -150.0f - 300.0f * static_cast<float>(i)});
      cell->AddComponent<engine::UiImage>();
      cell->AddComponent<engine::Button>();
      // Only the label is skipped; the cell keeps its image and button, so the difference between
      // the two runs is the cost of the labels.
      if (!labelled) continue;
      engine::GameObject* label = engine->CreateGameObject("Label", cell);
      auto* labelRect = label->AddComponent<engine::RectTransform>();
      labelRect->SetAnchorMin({0, 0});
      labelRect->SetAnchorMax({1, 1});
      labelRect->SetSizeDelta({0, 0});
      auto* text = label->AddComponent<engine::Text>();
      text->text = "Level " + std::to_string(i + 1);
      text->alignment = engine::Text::Anchor::MiddleCenter;
    }
    engine->Frame();
    // The first draw lays the shown labels out: a cost of showing them, not of every frame.
    engine::DrawList first;
    engine->Service<engine::UiSystem>().DrawOverlay(first);
  }
  ~UiScreen() {
    // Members are destroyed only after this body, so the engine is released by hand before its
    // folder is removed.
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
};

void BM_UiDrawListFor200Cells(benchmark::State& state) {
  // The arguments come in the order of the names given at registration: labels, then mask.
  UiScreen screen(state.range(0) != 0, state.range(1) != 0);
  auto& ui = screen.engine->Service<engine::UiSystem>();
  engine::DrawList list;
  for (auto _ : state) {
    // Emptied in each pass, so the list holds one frame and the counters after the loop describe
    // the last one.
    list.Clear();
    ui.DrawOverlay(list);
    benchmark::DoNotOptimize(list.TriangleCount());
  }
  state.counters["triangles"] = static_cast<double>(list.TriangleCount());
  state.counters["batches"] = static_cast<double>(list.Batches().size());
}
// The product gives four runs: with and without labels, each with and without the mask.
BENCHMARK(BM_UiDrawListFor200Cells)->ArgNames({"labels", "mask"})->ArgsProduct({{0, 1}, {0, 1}});

void BM_UiRaycastOver200Cells(benchmark::State& state) {
  UiScreen screen;
  for (auto _ : state) benchmark::DoNotOptimize(engine::UiRaycast(*screen.engine, {540, 960}));
}
BENCHMARK(BM_UiRaycastOver200Cells);

void BM_UiScreenResizeRelayout(benchmark::State& state) {
  UiScreen screen;
  bool tall = false;
  for (auto _ : state) {
    // Alternates between heights of 2400 and 1920, so that each pass lays out for a different size
    // from the one before.
    tall = !tall;
    screen.engine->SetScreenSize(1080, tall ? 2400 : 1920);
    // Layout is called directly instead of running a frame, which keeps updates and drawing out of
    // the time. The search for the canvas is included.
    screen.engine->FindObjectOfType<engine::Canvas>()->Layout();
  }
}
BENCHMARK(BM_UiScreenResizeRelayout);

}  // namespace
