/*
 * Checks that level pictures are up to date and that rendering one gives a plausible image. The
 * first test looks at the game's real assets. The PreviewNotes test builds a small asset folder,
 * then changes levels, pictures and notes in turn and expects StaleLevels to name the levels
 * affected. The last test renders a real level and examines its pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "TestPaths.h"
#include "engine/render/Image.h"
#include "support/TestEngine.h"
#include "tools/previews/Previews.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(FERROWICK_TESTS_DIR) / "../assets";

TEST(LevelPreviews, EveryLevelHasAPictureOfItsCurrentFile) {
  std::vector<int> stale = previews::StaleLevels(kAssets, 200);
  std::string levels;
  for (int level : stale) levels += " " + std::to_string(level);
  EXPECT_TRUE(stale.empty()) << "Level previews missing or out of date:" << levels
                             << "\nMake them with: build/ferrowick-previews render";
}

// Level files and their notes in a folder of their own.
struct PreviewNotes : ::testing::Test {
  test::TempDir dir;
  void WriteLevel(int level, const std::string& text) {
    std::filesystem::create_directories(dir.Path() / "Levels");
    std::ofstream(dir.Path() / "Levels" / ("Level_" + std::to_string(level) + ".json")) << text;
  }
  void WritePicture(int level) {
    std::filesystem::create_directories(dir.Path() / "SelectLevel");
    // Not a real image: the test below needs the file to exist, not to decode.
    std::ofstream(dir.Path() / "SelectLevel" / (std::to_string(level) + ".png")) << "png";
  }
  // Does not create the folder, so WritePicture has to run first; otherwise the stream fails to
  // open and nothing is written.
  void WriteNotes(const std::string& text) {
    std::ofstream(dir.Path() / "SelectLevel" / "previews.json") << text;
  }
  // Digests the file as it stands now, so notes must be built before the level is edited.
  std::string DigestOf(int level) {
    return previews::Digest(dir.Path() / "Levels" / ("Level_" + std::to_string(level) + ".json"));
  }
};

TEST_F(PreviewNotes, AnEditedLevelOrAMissingPictureIsStale) {
  WriteLevel(1, "{\"name\": \"Level_1\"}");
  WriteLevel(2, "{\"name\": \"Level_2\"}");
  WritePicture(1);
  WritePicture(2);
  std::string notes = "{\"render\": " + std::to_string(previews::kRenderVersion) +
                      ", \"levels\": {\"1\": \"" + DigestOf(1) + "\", \"2\": \"" + DigestOf(2) +
                      "\"}}";
  WriteNotes(notes);
  EXPECT_EQ(previews::StaleLevels(dir.Path(), 2), std::vector<int>{});
  EXPECT_EQ(previews::StaleLevels(dir.Path(), 3), std::vector<int>{3});  // no file, no notes

  // The notes still hold the digest of the old text.
  WriteLevel(2, "{\"name\": \"Level_2\", \"moved\": 1}");
  EXPECT_EQ(previews::StaleLevels(dir.Path(), 2), std::vector<int>{2});
  // Level 2 is still edited, so both are named now.
  std::filesystem::remove(dir.Path() / "SelectLevel" / "1.png");
  EXPECT_EQ(previews::StaleLevels(dir.Path(), 2), (std::vector<int>{1, 2}));

  // Both levels match their digests again, which leaves the notes as the sole reason for what
  // follows.
  WritePicture(1);
  WriteLevel(2, "{\"name\": \"Level_2\"}");
  // In turn: text cut off, an array instead of an object, an empty list of levels, and no list at
  // all.
  for (const char* broken : {"{", "[]", "{\"render\": 0, \"levels\": {}}", "{\"render\": 1}"}) {
    WriteNotes(broken);
    EXPECT_EQ(previews::StaleLevels(dir.Path(), 2), (std::vector<int>{1, 2})) << broken;
  }
}

TEST(LevelPreviews, APictureShowsTheLevelInAPortraitCrop) {
  test::TempDir dir;
  std::filesystem::path png = dir.Path() / "12.png";
  auto fault = previews::RenderPreview(12, kAssets, dir.Path() / "data", png);
  ASSERT_FALSE(fault) << *fault;
  std::string error;
  engine::Image picture = engine::Image::LoadPng(png, error);
  ASSERT_FALSE(picture.Empty()) << error;
  EXPECT_LT(picture.Width(), picture.Height());
  EXPECT_LE(picture.Width(), 200);
  std::set<uint32_t> colours;
  // Every third pixel each way, about a ninth of the picture, is enough to count colours.
  for (int y = 0; y < picture.Height(); y += 3)
    for (int x = 0; x < picture.Width(); x += 3) {
      engine::Rgba8 p = picture.At(x, y);
      // Packs a colour into one number, so 255, 128, 0 becomes 0xFF8000. Alpha is left out and
      // cannot add to the count.
      colours.insert(static_cast<uint32_t>(p.r) << 16 | p.g << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 20u);  // the sky and the level's things, not an empty frame
}

}  // namespace
