/*
 * Writes sprite and material files into a temporary folder, loads them through Resources and
 * checks the resulting sizes, pixels and settings, or the error message when a file is broken.
 * Write creates the files, Load finds them by a name without its extension, and a log listener
 * collects error lines for the tests to read. A failed load returns null and logs exactly one
 * error that names the asset and the place of the mistake.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct SpriteAssetTest : ::testing::Test {
  test::TempDir assets;
  Log log;
  std::vector<std::string> errors;
  // Built from the folder and the log, so it must be declared after both; it is then also
  // destroyed before them.
  Resources resources{assets.Path(), log};

  SpriteAssetTest() {
    log.SetEcho(false);
    log.AddListener([this](const LogLine& line) {
      // Only errors are kept, so a warning cannot upset the tests that expect exactly one line.
      if (line.level == LogLevel::Error) errors.push_back(line.message);
    });
  }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((assets.Path() / name).parent_path());
    // The temporary stream truncates an existing file and closes at the end of the statement, so
    // the whole text is on disk before a Load follows.
    std::ofstream(assets.Path() / name) << text;
  }
};

TEST_F(SpriteAssetTest, VectorSpriteReadsSizePivotAndShapes) {
  Write("Sprites/Ball.sprite.json", R"({"size": [64, 32], "pixelsPerUnit": 32, "pivot": [0.5, 0],
    "shapes": [{"type": "circle", "center": [16, 16], "radius": 12.5, "fill": "#ff0000"},
               {"type": "roundRect", "rect": [32, 0, 32, 32], "radius": 8,
                "fill": {"linear": [32, 0, 32, 32], "colors": ["#ffffff", "#000000"]}}]})");
  auto sprite = resources.Load<Sprite>("Sprites/Ball");
  ASSERT_TRUE(sprite);
  // 64 and 32 pixels at 32 pixels per unit make 2 by 1 units.
  EXPECT_EQ(sprite->Size(), (Vector2{2, 1}));
  EXPECT_EQ(sprite->Pivot(), (Vector2{0.5f, 0}));

  const Image& pixels = sprite->GetTexture()->Pixels();
  EXPECT_EQ(pixels.At(16, 16), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(pixels.At(16, 1).a, 0);  // outside the circle
  // The rim is smoothed: a pixel half over the edge is half covered.
  Rgba8 rim = pixels.At(28, 16);
  // The circle's edge lies at x = 16 + 12.5 = 28.5, halfway through pixel 28, so its alpha should
  // be near 128. The wide bounds leave room for different ways of smoothing.
  EXPECT_GT(rim.a, 60);
  EXPECT_LT(rim.a, 200);
  // The gradient runs from white at the top to black at the bottom.
  EXPECT_GT(pixels.At(48, 3).r, 200);
  // Row 28 is about 89% of the way down the 32 rows, which leaves a brightness near 28; row 3 is
  // about 11% down and gives about 227.
  EXPECT_LT(pixels.At(48, 28).r, 55);
  // Rounded corner: the very corner stays clear.
  EXPECT_EQ(pixels.At(32, 0).a, 0);
}

TEST_F(SpriteAssetTest, PngSpriteLoadsBesideVectorOnes) {
  Image red(4, 2, {255, 0, 0, 255});
  // Write is not used for this image, so its folder has to be made by hand before saving.
  std::filesystem::create_directories(assets.Path() / "Item/Hat");
  ASSERT_TRUE(red.SavePng(assets.Path() / "Item/Hat/3.png"));
  auto sprite = resources.Load<Sprite>("Item/Hat/3");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->PixelWidth(), 4);
  EXPECT_EQ(sprite->GetTexture()->Pixels().At(3, 1), (Rgba8{255, 0, 0, 255}));

  // Write also creates the Hats folder, so it must run before cap.png is saved there. The image
  // name is looked up beside the JSON file.
  Write("Hats/Cap.sprite.json", R"({"image": "cap.png", "pixelsPerUnit": 2})");
  ASSERT_TRUE(red.SavePng(assets.Path() / "Hats/cap.png"));
  auto cap = resources.Load<Sprite>("Hats/Cap");
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->Size(), (Vector2{2, 1}));
}

TEST_F(SpriteAssetTest, BrokenSpritesNameFileAndPlace) {
  struct Case {
    const char* text;
    const char* place;  // must appear in the message
  } cases[] = {
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": "big", "fill": "#ffffff"}]})",
       "shapes/0/radius: expected a number, got a string"},
      {R"({"size": [10, 10], "shapes": [{"type": "star", "fill": "#ffffff"}]})", "shapes/0/type"},
      {R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]], "fill": "#ffffff"}]})",
       "shapes/0/points: expected a list of at least 3 points"},
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": 2}]})",
       "shapes/0: needs a \"fill\" or an \"outline\""},
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": 2, "fil": "#ffffff"}]})",
       "shapes/0: unknown field \"fil\""},
      {R"({"size": [10, 10], "shapes": [{}, {"type": "circle", "center": [5], "radius": 2, "fill": "#ffffff"}]})",
       "shapes/0: missing \"type\""},
      {R"({"size": [10, 10], "shapes": [{"type": "stroke", "points": [[0, 0], [4, 4]], "width": 2,
           "fill": {"radial": [5, 5], "colors": ["#ffffff", "#000000"]}}]})",
       "shapes/0/fill/radial: expected a list of 3 numbers"},
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": 2, "fill": "pink"}]})",
       "shapes/0/fill"},
      {R"({"size": [0, 10], "shapes": []})", "size: each side must be from 1 to 4096 pixels"},
      {R"({"size": [10, 10], "pixelsPerUnit": -1, "shapes": []})",
       "pixelsPerUnit: must be above 0"},
      {R"({"size": [10, 10]})", "missing \"shapes\""},
      {R"({"size": [10, 10], "shapes": [)", "parse error at line 1"},
      {R"({"image": "nothing.png"})", "image: "},
  };
  for (const Case& c : cases) {
    errors.clear();
    Write("Sprites/Bad.sprite.json", c.text);
    // Every case reuses one asset name with new text, so whatever the last load left behind is
    // dropped first and the file is read afresh.
    resources.UnloadUnusedAssets();
    EXPECT_EQ(resources.Load<Sprite>("Sprites/Bad"), nullptr) << c.text;
    // Stops the test here if no error was logged, since errors[0] below would then read past the
    // end of the list.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    // The message is checked in two parts because the temporary folder's path, which differs
    // between runs, stands between them.
    EXPECT_NE(errors[0].find("Broken sprite Sprites/Bad ("), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Sprites/Bad.sprite.json): "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
  }
}

TEST_F(SpriteAssetTest, MaterialsPickASpriteOrAPattern) {
  Write(
      "Lines/Dot.sprite.json",
      R"({"size": [8, 8], "shapes": [{"type": "circle", "center": [4, 4], "radius": 3, "fill": "#ffffff"}]})");
  Write("Lines/Dotted.material.json",
        R"({"sprite": "Lines/Dot", "textureMode": "tile", "tileLength": 0.25})");
  Write("Lines/Candy.material.json",
        R"({"pattern": "stripes", "colors": ["#ff5f6d", "#ffffff"], "blend": "additive"})");
  auto dotted = resources.Load<Material>("Lines/Dotted");
  ASSERT_TRUE(dotted);
  // The material shares the texture of the sprite it names and makes no copy. That name starts at
  // the asset root, not at the material's own folder.
  EXPECT_EQ(dotted->texture, resources.Load<Sprite>("Lines/Dot")->GetTexture());
  EXPECT_EQ(dotted->textureMode, Material::TextureMode::Tile);
  EXPECT_FLOAT_EQ(dotted->tileLength, 0.25f);
  auto candy = resources.Load<Material>("Lines/Candy");
  ASSERT_TRUE(candy && candy->texture);
  EXPECT_EQ(candy->blend, BlendMode::Additive);

  Write("Lines/Bad.material.json", R"({"pattern": "zigzag"})");
  EXPECT_EQ(resources.Load<Material>("Lines/Bad"), nullptr);
  // The list is not cleared in this test, so a count of one also shows that the two good materials
  // loaded without an error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Broken material Lines/Bad"), std::string::npos);
  EXPECT_NE(errors[0].find("pattern: expected"), std::string::npos) << errors[0];
}

}  // namespace
