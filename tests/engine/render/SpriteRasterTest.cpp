#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/platform/WindowLoop.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/VectorArt.h"
#include "engine/resources/Resources.h"
#include "support/TestEngine.h"
#include "support/WindowedEngine.h"

namespace {

using namespace engine;

VectorArt Disc(int width, int height) {
  VectorArt art;
  art.width = width;
  art.height = height;
  VectorShape disc;
  disc.kind = VectorShape::Kind::Circle;
  disc.points = {{width / 2.0f, height / 2.0f}};
  disc.radius = height / 2.0f - 2;
  disc.fill.kind = Paint::Kind::Solid;
  disc.fill.colors = {{1, 0, 0, 1}};
  art.shapes.push_back(disc);
  return art;
}

std::shared_ptr<Sprite> DiscSprite(int width = 200, int height = 100) {
  return std::make_shared<Sprite>("Disc", Disc(width, height), 100, Vector2{0.5f, 0.5f});
}

TEST(SpriteRaster, IsMadeAtTheScaleOfTheScreenItShowsOn) {
  struct Case {
    int screenWidth, screenHeight, textureWidth, textureHeight;
  };
  // Pictures are drawn for 1080x1920; scales come in steps of a fourth of an octave.
  const Case cases[] = {{540, 960, 100, 50},
                        {1080, 1920, 200, 100},
                        {2160, 3840, 400, 200},
                        {720, 1280, 141, 71},     // 2/3 rounds up to 2^-0.5
                        {1920, 1080, 400, 200}};  // the canvas follows the width
  for (const Case& c : cases) {
    test::TestEngine engine;
    engine->SetScreenSize(c.screenWidth, c.screenHeight);
    const size_t before = RasterCache::Get().Bytes();
    auto sprite = DiscSprite();
    EXPECT_EQ(RasterCache::Get().Bytes(), before) << "headless: no pixels until drawn";
    const auto& texture = sprite->GetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(RasterCache::Get().Bytes(), before + c.textureWidth * c.textureHeight * 4);
    EXPECT_EQ(texture->Width(), c.textureWidth) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(texture->Height(), c.textureHeight) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(sprite->PixelWidth(), 200);  // its size as authored is kept
  }
}

TEST(SpriteRaster, ShownLargerThanMadeForItIsMadeAgainSharper) {
  test::TestEngine engine;
  engine->SetScreenSize(540, 960);
  auto sprite = DiscSprite();
  ASSERT_EQ(sprite->GetTexture()->Width(), 100);
  EXPECT_EQ(sprite->GetTexture(0.55f)->Width(), 100);  // a little larger stays as it is
  // Shown at a full screen pixel per picture pixel: the sharper pixels come from a
  // worker, the old ones show meanwhile.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sprite->GetTexture(1.0f)->Width() != 200 && std::chrono::steady_clock::now() < until) {
    // Within a frame the texture drawn stays; the sharper one comes at a frame's end.
    EXPECT_EQ(sprite->GetTexture(1.0f)->Width(), 100);
    RasterCache::Get().SettleMade(SIZE_MAX);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(sprite->GetTexture(1.0f)->Width(), 200);
  EXPECT_EQ(sprite->GetTexture(1.0f)->Height(), 100);
  EXPECT_FLOAT_EQ(sprite->RasterScale(), 1.0f);
}

TEST(RasterCacheTest, LetsGoOfTheLeastRecentlyDrawnButNeverOfWhatIsOnScreen) {
  test::TestEngine engine;
  engine->SetScreenSize(1080, 1920);
  RasterCache& cache = RasterCache::Get();
  const size_t budget = cache.Budget();
  const size_t each = 100 * 100 * 4;
  auto first = DiscSprite(100, 100), second = DiscSprite(100, 100), shown = DiscSprite(100, 100);
  // Drawn in that order, then only the last one stays on screen.
  std::weak_ptr<Texture> firstPixels = first->GetTexture();
  cache.EndFrame();
  std::weak_ptr<Texture> secondPixels = second->GetTexture();
  cache.EndFrame();
  std::weak_ptr<Texture> shownPixels = shown->GetTexture();
  cache.SetBudget(cache.Bytes() - each);  // room for all but one
  for (int frame = 0; frame < 3; ++frame) {
    shown->GetTexture();
    cache.EndFrame();
  }
  EXPECT_TRUE(firstPixels.expired());
  EXPECT_FALSE(secondPixels.expired());
  EXPECT_FALSE(shownPixels.expired());

  // A texture someone else holds is not let go; the next oldest goes instead.
  std::shared_ptr<Texture> held = first->GetTexture();  // made again when shown again
  EXPECT_EQ(held->Width(), 100);
  cache.SetBudget(0);
  for (int frame = 0; frame < 3; ++frame) {
    shown->GetTexture();
    cache.EndFrame();
  }
  EXPECT_TRUE(secondPixels.expired());
  EXPECT_EQ(first->GetTexture(), held);
  EXPECT_FALSE(shownPixels.expired());  // on screen, whatever the budget
  cache.SetBudget(budget);
}

TEST(RasterCacheTest, APictureFileLetGoIsReadAgainWhenShownAgain) {
  test::TestEngine engine;
  test::TempDir folder;
  ASSERT_TRUE(Image(30, 20, {0, 0, 255, 255}).SavePng(folder.Path() / "Preview.png"));
  Resources resources(folder.Path(), engine->GetLog());
  auto sprite = resources.Load<Sprite>("Preview");
  ASSERT_TRUE(sprite);
  RasterCache& cache = RasterCache::Get();
  const size_t budget = cache.Budget();
  std::weak_ptr<Texture> pixels = sprite->GetTexture();
  cache.SetBudget(0);
  for (int frame = 0; frame < 3; ++frame) cache.EndFrame();
  cache.SetBudget(budget);
  EXPECT_TRUE(pixels.expired());
  const auto& again = sprite->GetTexture();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Width(), 30);
  EXPECT_EQ(again->Pixels().At(4, 4), (Rgba8{0, 0, 255, 255}));
}

TEST(SpriteRaster, InAWindowItIsMadeAndUploadedBeforeItIsFirstDrawn) {
  test::WindowedEngine windowed("offscreen");
  ASSERT_NE(windowed.window, nullptr);
  const size_t before = RasterCache::Get().Bytes();
  auto sprite = DiscSprite();
  // Nothing asks for its texture (that would make it at once) until it holds one.
  // The workers run below the main thread: on a busy machine they may take a while.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (RasterCache::Get().Bytes() == before && std::chrono::steady_clock::now() < until) {
    windowed.loop->Turn(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(RasterCache::Get().Bytes(), before + 100 * 50 * 4);
  const auto& texture = sprite->GetTexture();
  EXPECT_EQ(texture->Width(), 100);
  EXPECT_TRUE(texture->Pixels().Empty()) << "on the GPU already, not on the CPU";
}

}  // namespace
