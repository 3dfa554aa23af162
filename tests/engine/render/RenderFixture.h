#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace test {

// A headless engine with a small screen and the game's usual camera (z = -10,
// 5 units half height, so 16 pixels per unit at 160x160).
struct RenderFixture : ::testing::Test {
  static constexpr int kSide = 160;
  TestEngine engine;
  engine::Camera* camera = nullptr;

  RenderFixture() {
    engine->SetScreenSize(kSide, kSide);
    engine::GameObject* object = engine->CreateGameObject("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition({0, 0, -10});
    camera = object->AddComponent<engine::Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
  }

  engine::Renderer& Renderer() { return engine->Service<engine::Renderer>(); }

  // A flat square sprite of one colour, side units wide.
  static std::shared_ptr<engine::Sprite> Square(engine::Color color, float side = 1) {
    engine::Image pixels(16, 16, engine::Rgba8::From(color));
    return std::make_shared<engine::Sprite>("square", std::move(pixels), 16 / side,
                                            engine::Vector2{0.5f, 0.5f});
  }

  engine::SpriteRenderer* AddSprite(engine::Vector2 at, std::shared_ptr<engine::Sprite> sprite,
                                    int order = 0) {
    engine::GameObject* object = engine->CreateGameObject("Sprite");
    object->GetTransform().SetPosition({at.x, at.y, 0});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = order;
    return renderer;
  }

  // The screen now; saved for a person to look at when FERROWICK_SHOTS names a folder.
  engine::Image Capture(const char* name) {
    auto image = Renderer().CaptureScreen();
    EXPECT_TRUE(image.has_value());
    if (!image) return {};
    if (const char* folder = std::getenv("FERROWICK_SHOTS"))
      image->SavePng(std::filesystem::path(folder) / (std::string(name) + ".png"));
    return *image;
  }

  // The pixel at a world point, through the camera.
  static engine::Rgba8 At(const engine::Image& image, const engine::Camera& camera,
                          engine::Vector2 world) {
    engine::Vector3 screen = camera.WorldToScreenPoint({world.x, world.y, 0});
    int x = static_cast<int>(screen.x), y = image.Height() - 1 - static_cast<int>(screen.y);
    return image.At(x, y);
  }
};

// Colour channels equal within a tolerance (GPU rounding, filtering).
inline ::testing::AssertionResult Near(engine::Rgba8 actual, engine::Rgba8 expected,
                                       int tolerance = 3) {
  auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a))
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), want (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace test
