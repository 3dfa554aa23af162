// Building the shop's catalogue at start-up: every sprite of the three item
// folders read, sorted and given an item copy with its stored status. The
// shipped items, then synthetic catalogues of 26 and 260 items for the growth.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/resources/Template.h"
#include "game/SectionSettings.h"
#include "shop/ShopPopup.h"

namespace {

// An empty assets path leaves assetsDir as ForDataDir set it, which is how the shipped items are
// reached.
std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& data,
                                           const std::filesystem::path& assets) {
  engine::EngineOptions options;
  options.settings = engine::AppSettings::ForDataDir(data);
  if (!assets.empty()) options.settings.assetsDir = assets;
  options.echoLog = false;
  auto engine = std::make_unique<engine::Engine>(options);
  SectionSettings::SetFirstOpen(false);
  return engine;
}

// One start's build, from files: the sprites are read again every time.
void BuildCatalogue(benchmark::State& state, engine::Engine& engine, const char* itemTemplate) {
  // Loaded once and held through the loop, so that reading the template is not timed and the
  // unloading in each pass does not drop it.
  auto item = engine.GetResources().Load<engine::Template>(itemTemplate);
  if (!item) {
    state.SkipWithError("no item template");
    return;
  }
  size_t items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Drops the sprites of the previous pass. This relies on that pass having destroyed its shop
    // and run a frame, since assets still in use are not unloaded.
    engine.GetResources().UnloadUnusedAssets();
    engine::GameObject* root = engine.CreateGameObject("Shop");
    auto* shop = root->AddComponent<ShopPopup>();
    shop->itemTemplate = item;
    // The parents hang under root, so destroying root at the end of the pass removes them with the
    // shop.
    for (auto* parent : {&shop->lineParent, &shop->hatParent, &shop->skinParent})
      *parent = engine.CreateGameObject("Parent", root);
    state.ResumeTiming();
    shop->InstantiateItems();
    state.PauseTiming();
    // Read before root is destroyed, because the shop goes with it.
    items = shop->allItems.size();
    engine.Destroy(root);
    engine.Frame();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(items);
}

void BM_ShippedCatalogue(benchmark::State& state) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "ferrowick-bench-shop";
  std::filesystem::remove_all(data);
  auto engine = MakeEngine(data, {});
  BuildCatalogue(state, *engine, "Shop/ShopItem");
  // The engine goes first, so that its data folder is not deleted while it is still running.
  engine.reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_ShippedCatalogue)->Unit(benchmark::kMicrosecond);

// n items in three folders of small vector sprites, and a one-object item.
void BM_Catalogue(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  // The item count is part of the folder name, which keeps the two sizes apart.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ferrowick-bench-catalogue-" + std::to_string(n));
  std::filesystem::remove_all(dir);
  const char* folders[] = {"Line", "Hat", "Skin"};
  for (int i = 0; i < n; ++i) {
    // Deals the files out in turn and numbers them downwards, so they are created in the reverse
    // of their numeric order. With n = 26, i = 0 gives Line/26, i = 1 gives Hat/25 and i = 25
    // gives Hat/1: 9 lines, 9 hats and 8 skins.
    std::filesystem::path file =
        dir / "assets" / "Item" / folders[i % 3] / (std::to_string(n - i) + ".sprite.json");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the engine reads it.
    std::ofstream(file) << R"({"size": [200, 200], "shapes": [{"type": "circle",
        "center": [100, 100], "radius": 60, "fill": "#ffaa00", "outline": "#3b2f4a",
        "outlineWidth": 6}]})";
  }
  std::filesystem::create_directories(dir / "assets" / "Shop");
  std::ofstream(dir / "assets" / "Shop" / "Item.json")
      << R"({"name": "Item", "components": [{"type": "ItemInShop"}]})";
  auto engine = MakeEngine(dir / "data", dir / "assets");
  BuildCatalogue(state, *engine, "Shop/Item");
  // The linear fit asked for at registration needs this n for each size.
  state.SetComplexityN(n);
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Catalogue)
    ->Arg(26)
    ->Arg(260)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
