// The cost of a typical play frame at 1080x1920: 60 sprites, a few lines,
// a particle effect and three texts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

std::shared_ptr<Sprite> Shape(const char* json) {
  std::string error;
  return Sprite::FromJson("bench", nlohmann::json::parse(json), {}, error);
}

struct Texts : ScreenOverlay {
  std::shared_ptr<Font> font;
  void DrawOverlay(DrawList& list) override {
    font->Draw(list, "Level 42", {540, 1800}, 64, {1, 1, 1, 1}, TextAlign::Center);
    font->Draw(list, "Draw a line to bounce the hero", {540, 1700}, 40, {1, 1, 1, 0.9f},
               TextAlign::Center);
    font->Draw(list, "Hint  Skip  Shop", {540, 120}, 48, {1, 0.9f, 0.3f, 1}, TextAlign::Center);
  }
};

// Builds the scene once per benchmark; the engine lives for its run.
struct Scene {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-render";
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  Texts texts;

  Scene() {
    std::filesystem::remove_all(dataDir);
    EngineOptions options;
    options.settings = AppSettings::ForDataDir(dataDir);
    options.echoLog = false;
    engine = std::make_unique<Engine>(options);
    GameObject* cameraObject = engine->CreateGameObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 10;

    auto crate =
        Shape(R"({"size": [96, 96], "shapes": [{"type": "roundRect", "rect": [4, 4, 88, 88],
      "radius": 18, "fill": {"linear": [0, 0, 0, 96], "colors": ["#ffd34e", "#ff9f1c"]},
      "outline": "#8a5200", "outlineWidth": 6}]})");
    auto ball = Shape(R"({"size": [64, 64], "shapes": [{"type": "circle", "center": [32, 32],
      "radius": 28, "fill": {"radial": [24, 24, 34], "colors": ["#ffffff", "#3fa7f5"]}}]})");
    auto spike = Shape(R"({"size": [64, 64], "shapes": [{"type": "polygon",
      "points": [[4, 60], [32, 4], [60, 60]], "fill": "#e63946"}]})");
    std::shared_ptr<Sprite> kinds[] = {crate, ball, spike};
    for (int i = 0; i < 60; ++i) {
      GameObject* object = engine->CreateGameObject("Sprite");
      object->GetTransform().SetPosition(
          {static_cast<float>(i % 6) * 1.6f - 4, static_cast<float>(i / 6) * 1.8f - 8, 0});
      object->GetTransform().SetRotation(static_cast<float>(i * 7));
      auto* renderer = object->AddComponent<SpriteRenderer>();
      renderer->sprite = kinds[i / 20];  // grouped as a level's layers are
      renderer->sortingOrder = i / 20;
    }
    for (int i = 0; i < 4; ++i) {
      auto* line = engine->CreateGameObject("Line")->AddComponent<LineRenderer>();
      for (int k = 0; k <= 20; ++k)
        line->positions.push_back({static_cast<float>(k) * 0.4f - 4,
                                   static_cast<float>(i) * 3 - 5 + std::sin(k * 0.5f) * 0.3f, 0});
      line->startWidth = line->endWidth = 0.25f;
      line->sortingOrder = 5;
    }
    auto* fx = engine->CreateGameObject("FX")->AddComponent<ParticleSystem>();
    fx->bursts = {{0, 80}};
    fx->startLifetime = {100, 100};
    fx->sortingOrder = 6;
    fx->Play();
    engine->RunFrames(2);

    texts.font = engine->Service<Fonts>().Get("DejaVuSans-Bold", 48);
    Render().AddOverlay(&texts);
    Render().DrawScreen();  // uploads textures, fills the glyph cache
    Render().Device()->Finish();
  }
  ~Scene() {
    Render().RemoveOverlay(&texts);
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  Renderer& Render() { return engine->Service<Renderer>(); }
  void Report(benchmark::State& state) {
    state.counters["drawCalls"] = Render().Stats().drawCalls;
    state.counters["triangles"] = Render().Stats().triangles;
    state.counters["renderables"] = Render().Stats().renderables;
  }
};

// Collecting, sorting and building the triangles of the frame: no GPU work.
void BM_PrepareFrame(benchmark::State& state) {
  Scene scene;
  DrawList world, screen;
  for (auto _ : state) {
    scene.Render().Collect(*scene.camera, world);
    screen.Clear();
    scene.texts.DrawOverlay(screen);
    benchmark::DoNotOptimize(world.Vertices().data());
    benchmark::DoNotOptimize(screen.Vertices().data());
  }
  scene.Render().DrawScreen();
  scene.Report(state);
}
BENCHMARK(BM_PrepareFrame)->Unit(benchmark::kMicrosecond);

// Preparing the frame and queueing its commands in SDL's GPU renderer; the GPU
// work runs later, outside the timing (BM_OffscreenFrameFinished waits for it).
void BM_PrepareAndQueueFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Render().DrawScreen();
  scene.Render().Device()->Finish();
  scene.Report(state);
}
BENCHMARK(BM_PrepareAndQueueFrame)->Unit(benchmark::kMicrosecond);

// The whole offscreen frame until the GPU has finished its pixels, on whatever
// renderer the machine has (Mesa's software OpenGL here).
void BM_OffscreenFrameFinished(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Render().DrawScreen();
    scene.Render().Device()->Finish();
  }
  scene.Report(state);
  state.SetLabel(scene.Render().Device()->DriverName());
}
BENCHMARK(BM_OffscreenFrameFinished)->Unit(benchmark::kMillisecond);

}  // namespace
