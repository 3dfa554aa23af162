/*
 * Draws small scenes without a display, reads the pixels back and compares them with expected
 * colours, and also checks draw call counts, the font atlas and the window loop. Most rendering
 * tests build on RenderFixture: they add sprites, lines or overlays, call Capture to draw the
 * screen into an image, and probe it with At at world positions. Renderer().Stats() is read right
 * after a draw, because it describes the latest one. The font atlas tests draw text into a
 * DrawList of their own, and the last test builds its own engine with a window.
 */
#include <gtest/gtest.h>

#include "engine/platform/WindowLoop.h"
#include "engine/render/Font.h"
#include "engine/render/LinePatterns.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderable.h"

namespace {

using namespace engine;
using test::Near;

struct RenderTest : test::RenderFixture {};

constexpr Rgba8 kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255};

TEST_F(RenderTest, OffscreenFrameShowsSpritesLinesAndOrder) {
  AddSprite({-2, 2}, Square({1, 0, 0, 1}));
  // Drawn on top of the red square by its order, though it comes first in the scene.
  AddSprite({-1.5f, 2}, Square({1, 1, 0, 1}), 1)->Owner().SetName("front");
  // The squares are one unit wide: green spans x from -3 to -2, red from -2.5 to -1.5 and yellow
  // from -2 to -1. The probe at -2.3 lies on both green and red, so red shows there only because
  // of its higher order.
  AddSprite({-2.5f, 2}, Square({0, 1, 0, 1}), -1);
  GameObject* lineObject = engine->CreateGameObject("Line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->positions = {{-4, -3, 0}, {4, -3, 0}};
  // A width of 1 covers y from -3.5 to -2.5, so the probe at y = -2 sees the background. The round
  // ends have a radius of 0.5 and reach x = 4.5.
  line->startWidth = line->endWidth = 1;

  Image image = Capture("scene");
  ASSERT_EQ(image.Width(), kSide);
  EXPECT_TRUE(Near(At(image, *camera, {0, 0}), kBlue));
  EXPECT_TRUE(Near(At(image, *camera, {-2.3f, 2}), kRed));  // over green, under yellow
  EXPECT_TRUE(Near(At(image, *camera, {-1.3f, 2}), kYellow));
  EXPECT_TRUE(Near(At(image, *camera, {-2.9f, 2}), kGreen));
  EXPECT_TRUE(Near(At(image, *camera, {0, -3}), kWhite));
  EXPECT_TRUE(Near(At(image, *camera, {0, -2}), kBlue));
  EXPECT_TRUE(Near(At(image, *camera, {4.3f, -3}), kWhite));  // round end past the last point
}

// The renderer takes texture coordinates from 0 to 1 only; a tiled line repeats its
// pattern all along, whatever the spacing of its points.
TEST_F(RenderTest, ATiledLineRepeatsItsPatternAlongItsWholeLength) {
  auto* line = engine->CreateGameObject("Line")->AddComponent<LineRenderer>();
  // The middle point splits the line unevenly, into 0.7 and 7.3 units, so a pattern stretched per
  // segment would miss the probes below.
  line->positions = {{-4, -3, 0}, {-3.3f, -3, 0}, {4, -3, 0}};
  line->startWidth = line->endWidth = 1;
  // Without round ends the line is just the 8 units between its end points, which is four tiles of
  // 2.
  line->numCapVertices = 0;
  auto striped = std::make_shared<Material>();
  striped->texture = MakeLinePattern("stripes", {{1, 0, 0, 1}, {0, 1, 0, 1}});
  striped->textureMode = Material::TextureMode::Tile;
  striped->tileLength = 2;  // red at each tile's ends, green in its middle half
  line->SetMaterial(striped);
  Image image = Capture("tiled");
  // The tiles start at x = -4, so their middles lie at -3, -1, 1 and 3.
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f})
    EXPECT_TRUE(Near(At(image, *camera, {x, -3}), kGreen)) << x;
  // These are the borders between tiles. The probe sits 0.1 past each one, well inside the red
  // quarter that reaches 0.5 into the tile.
  for (float x : {-2.0f, 0.0f, 2.0f})
    EXPECT_TRUE(Near(At(image, *camera, {x + 0.1f, -3}), kRed)) << x;
}

TEST_F(RenderTest, UploadedSpritesFreeTheirPixelsYetKeepDrawing) {
  auto sprite = Square({1, 0, 0, 1});
  AddSprite({0, 0}, sprite);
  // The first capture uploads the texture, after which its pixels in main memory are gone; the
  // later capture can only draw from the GPU's copy. The size must stay readable without the
  // pixels.
  EXPECT_TRUE(Near(At(Capture("first"), *camera, {0, 0}), kRed));
  const Texture& texture = *sprite->GetTexture();
  EXPECT_TRUE(texture.Pixels().Empty()) << "the GPU holds them";
  EXPECT_EQ(texture.Width(), sprite->PixelWidth());
  EXPECT_FALSE(Texture::White()->Pixels().Empty()) << "shared by every engine: kept";
  EXPECT_TRUE(Near(At(Capture("again"), *camera, {0, 0}), kRed));
}

TEST_F(RenderTest, CameraMovesAndZoomsTheView) {
  AddSprite({3, 0}, Square({1, 0, 0, 1}));
  camera->GetTransform().SetPosition({3, 0, -10});
  // 160 pixels now show 2 units, 80 pixels per unit, so the square covers columns 40 to 119. The
  // probes at 42 and 38 sit on either side of its left edge.
  camera->orthographicSize = 1;  // the square fills the middle half of the screen
  Image image = Capture("zoomed");
  EXPECT_TRUE(Near(image.At(kSide / 2, kSide / 2), kRed));
  EXPECT_TRUE(Near(image.At(kSide / 4 + 2, kSide / 2), kRed));
  EXPECT_TRUE(Near(image.At(kSide / 4 - 2, kSide / 2), kBlue));
}

TEST_F(RenderTest, OnlyVisibleRenderablesOfSeenLayersDraw) {
  auto* hidden = AddSprite({-3, 0}, Square({1, 0, 0, 1}));
  hidden->Owner().SetActive(false);
  AddSprite({0, 0}, Square({1, 0, 0, 1}))->SetEnabled(false);
  AddSprite({3, 0}, Square({1, 0, 0, 1}))->Owner().SetLayer(5);
  // Clears only the bit of layer 5, so the camera goes on seeing the other layers.
  camera->cullingMask.value &= ~(1u << 5);
  Image image = Capture("culled");
  for (float x : {-3.0f, 0.0f, 3.0f}) EXPECT_TRUE(Near(At(image, *camera, {x, 0}), kBlue)) << x;
  // Blue pixels alone could also come from sprites drawn in the wrong place; a count of zero shows
  // they were skipped before drawing.
  EXPECT_EQ(Renderer().Stats().drawCalls, 0);
}

TEST_F(RenderTest, DrawCallsFollowTexturesAndOrder) {
  auto red = Square({1, 0, 0, 1}), green = Square({0, 1, 0, 1});
  std::vector<SpriteRenderer*> sprites;
  // Ten columns and six rows, all inside the view, which reaches 5 units each way. The integer
  // division i / 10 gives the row. Each sprite is two triangles, hence 120.
  for (int i = 0; i < 60; ++i)
    sprites.push_back(
        AddSprite({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 3}, red));
  Renderer().DrawScreen();
  EXPECT_EQ(Renderer().Stats().drawCalls, 1);
  EXPECT_EQ(Renderer().Stats().triangles, 120);

  for (int i = 0; i < 60; i += 2) sprites[i]->sprite = green;
  Renderer().DrawScreen();
  EXPECT_EQ(Renderer().Stats().drawCalls, 60);  // alternating textures cannot share a batch

  // The higher order moves the 30 green sprites behind the 30 red ones in the drawing sequence, so
  // each texture forms one unbroken run and one batch.
  for (int i = 0; i < 60; i += 2) sprites[i]->sortingOrder = 1;
  Renderer().DrawScreen();
  EXPECT_EQ(Renderer().Stats().drawCalls, 2);
}

TEST_F(RenderTest, HeadlessFramesDrawNothingUntilACaptureAsks) {
  AddSprite({0, 0}, Square({1, 0, 0, 1}));
  // Fetches the service before the frames run, so the zero below means that nothing was drawn and
  // not that there was no renderer yet.
  Renderer();
  engine->RunFrames(3);
  EXPECT_EQ(Renderer().Stats().drawCalls, 0);
  Capture("on-demand");
  EXPECT_EQ(Renderer().Stats().drawCalls, 1);
}

TEST_F(RenderTest, CameraDrawsIntoARenderTextureAndReadsARect) {
  AddSprite({0, 0}, Square({1, 0, 0, 1}, 2));
  GameObject* object = engine->CreateGameObject("Capture Camera");
  object->GetTransform().SetPosition({0, 0, -10});
  auto* capture = object->AddComponent<Camera>();
  capture->backgroundColor = {0, 1, 0, 1};
  // Half height 2 on 20 rows gives 5 pixels per unit, and the 40 columns show 8 units.
  capture->orthographicSize = 2;
  capture->targetTexture = std::make_shared<RenderTexture>(40, 20);
  capture->Render();

  auto whole = Renderer().ReadPixels(*capture->targetTexture);
  ASSERT_TRUE(whole.has_value());
  ASSERT_EQ(whole->Width(), 40);
  ASSERT_EQ(whole->Height(), 20);
  EXPECT_TRUE(Near(whole->At(20, 10), kRed));
  EXPECT_TRUE(Near(whole->At(2, 2), kGreen));
  // 2 units of sprite at 5 pixels per unit: pixels 15 to 24 across, 5 to 14 up.
  auto corner = Renderer().ReadPixels(*capture->targetTexture, {0, 0, 16, 8});
  ASSERT_TRUE(corner.has_value());
  EXPECT_EQ(corner->Width(), 16);
  EXPECT_EQ(corner->Height(), 8);
  // The rectangle is measured from the bottom left, but image rows count from the top: row 0 is 7
  // pixels up, inside the sprite that starts at 5, and row 7 is the lowest row of the target,
  // below the sprite.
  EXPECT_TRUE(Near(corner->At(15, 0), kRed));  // top row of the rect: 7 pixels up
  EXPECT_TRUE(Near(corner->At(14, 0), kGreen));
  EXPECT_TRUE(Near(corner->At(15, 7), kGreen));  // bottom row
  // The screen cameras never drew into it.
  EXPECT_TRUE(Near(Capture("after-target").At(1, 1), kBlue));
}

// Draws one centred line of white text in screen pixels; (80, 80) is the middle of the 160 by 160
// screen. The font has to be set before the first draw, as it is used unchecked.
struct TextOverlay : ScreenOverlay {
  std::shared_ptr<Font> font;
  std::string text = "Level 12";
  void DrawOverlay(DrawList& list) override {
    font->Draw(list, text, {80, 80}, 24, {1, 1, 1, 1}, TextAlign::Center, TextBaseline::Middle);
  }
};

// Bright pixels inside the text's box around (80, 80), and outside it.
std::pair<int, int> LitPixels(const Image& image) {
  int lit = 0, outside = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      // The background is pure blue and the text white, so the red channel alone tells them apart.
      bool bright = image.At(x, y).r > 128;
      bool inBox = std::abs(x - 80) < 55 && std::abs(y - 80) < 14;
      // The conditions add 0 or 1, so each bright pixel is counted in exactly one of the two sums.
      lit += bright && inBox;
      outside += bright && !inBox;
    }
  return {lit, outside};
}

TEST_F(RenderTest, TextDrawsOverTheCamerasFromCachedGlyphs) {
  TextOverlay overlay;
  overlay.font = engine->Service<Fonts>().Get("DejaVuSans-Bold", 24);
  ASSERT_TRUE(overlay.font);
  Renderer().AddOverlay(&overlay);
  Image image = Capture("text");
  size_t glyphs = overlay.font->CachedGlyphCount();
  EXPECT_EQ(glyphs, 7u);  // L e v l, space, 1 2: the repeated letters are cached once
  auto [lit, outside] = LitPixels(image);
  EXPECT_GT(lit, 100);
  EXPECT_EQ(outside, 0);
  // The same text again must find all its glyphs in the cache and leave the count as it was.
  Renderer().DrawScreen();
  EXPECT_EQ(overlay.font->CachedGlyphCount(), glyphs);
  EXPECT_EQ(Renderer().Stats().drawCalls, 1);  // one atlas, one batch
  // The renderer was given the address of a local variable, so it must be taken back before
  // overlay goes out of scope; the fixture's engine lives longer.
  Renderer().RemoveOverlay(&overlay);
}

TEST_F(RenderTest, GlyphsAddedOnceTheAtlasIsOnTheGpuShowToo) {
  TextOverlay overlay;
  overlay.font = engine->Service<Fonts>().Get("DejaVuSans-Bold", 24);
  ASSERT_TRUE(overlay.font);
  Renderer().AddOverlay(&overlay);
  // This capture puts the page with the glyphs of the first text on the GPU, which sets up the
  // case under test.
  Capture("text-before");
  overlay.text = "Wavy";  // new glyphs on the same, uploaded page
  Image image = Capture("text-after");
  ASSERT_EQ(overlay.font->PageCount(), 1u);
  auto [lit, outside] = LitPixels(image);
  EXPECT_GT(lit, 100);
  EXPECT_EQ(outside, 0);
  DrawList list;
  // The glyphs of "Wavy" are cached by now, so this draw adds nothing to the page and serves only
  // to reach its texture.
  overlay.DrawOverlay(list);
  EXPECT_TRUE(list.Batches()[0].texture->Pixels().Empty()) << "the GPU holds the page alone";
  Renderer().RemoveOverlay(&overlay);
}

TEST_F(RenderTest, MissingFontIsReportedNotFatal) {
  // An unknown font gives null and a warning, so callers have to check the pointer before drawing.
  EXPECT_EQ(engine->Service<Fonts>().Get("NoSuchFont", 20), nullptr);
  EXPECT_TRUE(engine.Logged(LogLevel::Warning, "Font not found: NoSuchFont"));
}

}  // namespace

namespace {

using namespace engine;

TEST(FontAtlas, FullPagesDoNotMoveGlyphsAlreadyDrawn) {
  test::TestEngine engine;
  // Glyphs this large fill a page after a few letters, so the long text below needs more than one.
  auto font = engine->Service<Fonts>().Get(Fonts::kDefault, 200);
  ASSERT_TRUE(font);
  DrawList list;
  font->Draw(list, "Ab", {0, 0}, 200, {1, 1, 1, 1});
  // The first text's texture coordinates are fractions of this page's size.
  const Texture* page = list.Batches()[0].texture;
  // If the page grew from width W to 2W, a stored coordinate of 0.5 would point at a different
  // glyph. A full page must therefore keep its size, and new glyphs go to another page.
  int width = page->Width(), height = page->Height();
  font->Draw(list, "CDEFGHIJKLMNOPQRSTUVWXYZ0123456789cdefghijklmnopqrstuvwxyz", {0, -300}, 200,
             {1, 1, 1, 1});
  EXPECT_GT(font->PageCount(), 1u);
  EXPECT_EQ(list.Batches()[0].texture, page);
  EXPECT_EQ(page->Width(), width);
  EXPECT_EQ(page->Height(), height);
  EXPECT_GT(list.Batches().size(), 1u);  // one batch per page at least
}

TEST(FontAtlas, MeasuringHoldsNoPixelsAndAFewWordsFitOnASmallPage) {
  test::TestEngine engine;
  auto font = engine->Service<Fonts>().Get(Fonts::kDefault, 24);
  ASSERT_TRUE(font);
  EXPECT_GT(font->Measure("Level 12").x, 0);
  // Measuring needs only the glyphs' metrics, so no page exists until something is drawn.
  EXPECT_EQ(font->PageCount(), 0u);
  DrawList list;
  font->Draw(list, "Level 12", {0, 0}, 24, {1, 1, 1, 1});
  ASSERT_EQ(font->PageCount(), 1u);
  EXPECT_LE(list.Batches()[0].texture->Width(), 128);
}

TEST(FontAtlas, OfTheSizesNothingHoldsOnlyTheLastFewAreKept) {
  test::TestEngine engine;
  Fonts& fonts = engine->Service<Fonts>();
  auto held = fonts.Get(Fonts::kDefault, 60);
  std::vector<std::weak_ptr<Font>> passing;  // a text growing in a tween
  // Only weak pointers are stored, so after each call nothing but the font cache itself can keep
  // that size alive. Thirty sizes pass through, enough to push out the first one.
  for (int size = 10; size < 40; ++size) passing.push_back(fonts.Get(Fonts::kDefault, size));
  EXPECT_TRUE(passing.front().expired());
  EXPECT_FALSE(passing.back().expired());
  // A size that someone still holds must come back as the same object, however many others were
  // asked for since.
  EXPECT_EQ(fonts.Get(Fonts::kDefault, 60), held);
}

// Quits the run after a number of frames.
struct QuitAfter : Component {
  int frames = 3;
  void OnUpdate() override {
    // The counter goes 2, 1, 0, so Quit is called in the third update and the run ends with a
    // frame count of 3.
    if (--frames == 0) GetEngine().Quit();
  }
};

TEST(WindowLoop, RunsRealFramesUntilTheGameQuits) {
  // No display here: the window lives on the offscreen video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Declared before the engine and so destroyed after it, which keeps the settings folder in place
  // for the engine's whole life.
  test::TempDir dir;
  EngineOptions options;
  options.headless = false;
  options.echoLog = false;
  options.settings = AppSettings::ForDataDir(dir.Path());
  options.screenWidth = 90;
  options.screenHeight = 160;
  Engine engine(options);
  engine.CreateGameObject("Camera")->AddComponent<Camera>();
  engine.CreateGameObject("Sprite")->AddComponent<SpriteRenderer>()->sprite =
      test::RenderFixture::Square({1, 0, 0, 1});
  engine.CreateGameObject("Quit")->AddComponent<QuitAfter>();
  ASSERT_EQ(RunWindowLoop(engine), 0);
  EXPECT_EQ(engine.GetTime().FrameCount(), 3);
  EXPECT_GT(engine.GetTime().RealTime(), 0.02);                // capped at the target frame rate
  EXPECT_EQ(engine.Service<Renderer>().Stats().drawCalls, 1);  // a window draws every frame
  EXPECT_EQ(engine.ScreenWidth(), 90);
}

}  // namespace
