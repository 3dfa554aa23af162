// Instantiating a 100-object template with a few components and references each,
// reading it from its file, and loading it again as a replay of a level does.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/SceneLoader.h"
#include "engine/resources/Template.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"

namespace {

class BenchBody : public engine::Component {
 public:
  float mass = 1;
  engine::Ref<engine::GameObject> connected;
  engine::Ref<engine::Transform> anchor;
  static void Describe(engine::FieldList<BenchBody>& f) {
    f.Field("mass", &BenchBody::mass)
        .Field("connected", &BenchBody::connected)
        .Field("anchor", &BenchBody::anchor);
  }
};

class BenchNode : public engine::Component {
 public:
  int index = 0;
  std::string label;
  engine::Ref<BenchBody> body;
  std::vector<engine::Ref<engine::GameObject>> neighbours;
  static void Describe(engine::FieldList<BenchNode>& f) {
    f.Field("index", &BenchNode::index)
        .Field("label", &BenchNode::label)
        .Field("body", &BenchNode::body)
        .Field("neighbours", &BenchNode::neighbours);
  }

 protected:
  void OnUpdate() override {}
};

class BenchLook : public engine::Component {
 public:
  engine::Color tint;
  engine::Vector2 size;
  static void Describe(engine::FieldList<BenchLook>& f) {
    f.Field("tint", &BenchLook::tint).Field("size", &BenchLook::size);
  }
};

engine::ComponentRegistration<BenchBody> bodyRegistration("BenchBody");
engine::ComponentRegistration<BenchNode> nodeRegistration("BenchNode");
engine::ComponentRegistration<BenchLook> lookRegistration("BenchLook");

// A root with 99 children "N1".."N99", each referring to its neighbours.
nlohmann::json HundredObjects() {
  using nlohmann::json;
  auto node = [](int i) {
    std::string previous = i > 1 ? "N" + std::to_string(i - 1) : "";
    std::string next = i < 99 ? "N" + std::to_string(i + 1) : "";
    return json{{"name", "N" + std::to_string(i)},
                {"position", {i * 0.1, 0}},
                {"components",
                 {{{"type", "BenchBody"},
                   {"mass", 0.5},
                   {"connected", {{"ref", previous}}},
                   {"anchor", {{"ref", next}}}},
                  {{"type", "BenchNode"},
                   {"index", i},
                   {"label", "node"},
                   {"body", {{"ref", "N" + std::to_string(i)}}},
                   {"neighbours", {{{"ref", previous}}, {{"ref", next}}}}},
                  {{"type", "BenchLook"}, {"tint", "#80c0ffff"}, {"size", {0.2, 0.2}}}}}};
  };
  json children = json::array();
  for (int i = 1; i < 100; ++i) children.push_back(node(i));
  return json{{"name", "Line"},
              {"components", {{{"type", "BenchNode"}, {"neighbours", {{{"ref", "N1"}}}}}}},
              {"children", children}};
}

struct Setup {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ferrowick-bench-templates";
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<engine::Template> line;

  Setup() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");
    std::ofstream(dir / "assets/Line.json") << HundredObjects().dump(1);
    // Older than a file written a moment ago, whose text is checked at each load.
    std::filesystem::last_write_time(dir / "assets/Line.json",
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(1));
    engine::EngineOptions options;
    options.settings = engine::AppSettings::ForDataDir(dir / "data");
    options.settings.assetsDir = dir / "assets";
    options.echoLog = false;
    engine = std::make_unique<engine::Engine>(options);
    line = engine->GetResources().Load<engine::Template>("Line");
  }
  ~Setup() {
    line.reset();
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_Instantiate100Objects(benchmark::State& state) {
  Setup setup;
  if (!setup.line) return state.SkipWithError("template did not load");
  engine::GameObject* parent = setup.engine->CreateGameObject("Level");
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(*setup.line, parent);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    setup.engine->DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate100Objects)->Unit(benchmark::kMicrosecond);

// Reading the same file from disk (a level load), for comparison.
void BM_Load100ObjectTemplate(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    auto loaded = engine::Template::LoadFromFile(setup.dir / "assets/Line.json", "Line",
                                                 setup.engine->GetResources());
    if (!loaded) return state.SkipWithError("template did not load");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_Load100ObjectTemplate)->Unit(benchmark::kMicrosecond);

// What a replay of the same template costs, as a level load does it: load by
// name, copy into the scene, and once the copy is gone, unload what nothing uses.
void BM_Reload100ObjectTemplate(benchmark::State& state) {
  Setup setup;
  setup.line.reset();
  engine::Resources& resources = setup.engine->GetResources();
  engine::GameObject* parent = setup.engine->CreateGameObject("Level");
  for (auto _ : state) {
    auto line = resources.Load<engine::Template>("Line");
    if (!line) return state.SkipWithError("template did not load");
    engine::GameObject* copy = engine::Instantiate(*line, parent);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    line.reset();
    setup.engine->DestroyImmediate(copy);
    resources.UnloadUnusedAssets();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Reload100ObjectTemplate)->Unit(benchmark::kMicrosecond);

// The R key on level 15: the game controller loads the level again. The frame
// that destroys the old copy and unloads the unused assets is not timed.
void BM_ReloadLevel15(benchmark::State& state) {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-reload";
  std::unique_ptr<engine::Engine> engine = QuietEngine(dataDir);
  SectionSettings::SetFirstOpen(false);
  if (!engine::LoadScene(*engine, "Scene/Main")) return state.SkipWithError("no main scene");
  engine->RunFrames(2);
  GameController* game = GameController::instance.get();
  if (!game) return state.SkipWithError("no game controller");
  game->LoadLevel(15);
  engine->RunFrames(2);
  for (auto _ : state) {
    game->LoadLevel(15);
    if (!game->currentLevel) return state.SkipWithError("level 15 did not load");
    state.PauseTiming();
    engine->Frame();
    state.ResumeTiming();
  }
  engine.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ReloadLevel15)->Unit(benchmark::kMicrosecond);

// The heap that the parsed templates of all 200 levels hold once the assets they
// name are unloaded, per level, and how many stay loaded when nothing holds them.
void BM_ParsedLevelsHeap(benchmark::State& state) {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-parsed";
  std::unique_ptr<engine::Engine> engine = QuietEngine(dataDir);
  engine::Resources& resources = engine->GetResources();
  for (auto _ : state) {
    resources.UnloadUnusedAssets();
    size_t before = mallinfo2().uordblks;
    std::vector<std::shared_ptr<engine::Template>> levels;
    for (int n = 1; n <= 200; ++n)
      if (auto level = resources.Load<engine::Template>("Levels/Level_" + std::to_string(n)))
        levels.push_back(std::move(level));
    resources.UnloadUnusedAssets();
    size_t after = mallinfo2().uordblks;
    if (levels.size() != 200) return state.SkipWithError("a level did not load");
    state.counters["held_bytes_per_level"] = static_cast<double>(after - before) / 200;
    levels.clear();
    resources.UnloadUnusedAssets();
    state.counters["kept_when_unused"] = static_cast<double>(resources.LoadedCount());
  }
  engine.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ParsedLevelsHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
