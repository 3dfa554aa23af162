/*
 * Tests how the resource cache shares, drops and renews what it has read, using small files
 * written to a temporary directory. Load may read a file, while Loaded tells what the cache
 * already holds, so the two together show whether something was read or kept. The tests steer what
 * counts as in use by holding or releasing shared pointers before they call UnloadUnusedAssets.
 * File times and contents are changed by hand to check when a cached template is out of date.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Resources;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Template;

// Two levels built of the same part, whose picture is a sprite.
struct TemplateCache : ::testing::Test {
  test::TempDir assets;
  engine::Log log;
  // Built from the two members above, so it must stay declared after them.
  Resources resources{assets.Path(), log};

  TemplateCache() {
    log.SetEcho(false);
    Write("Sprites/Dot.sprite.json",
          R"({"size": [4, 4], "shapes": [{"type": "circle", "center": [2, 2], "radius": 2,
              "fill": "#ff0000"}]})");
    Write(
        "Parts/Wheel.json",
        R"({"name": "Wheel", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Dot"}]})");
    Write("Levels/A.json", R"({"name": "A", "children": [{"template": "Parts/Wheel"},
                                {"template": "Parts/Wheel", "name": "Back"}]})");
    Write("Levels/B.json", R"({"name": "B", "children": [{"template": "Parts/Wheel"}]})");
  }
  // The stream would not create missing directories, so they are made first. It is a temporary,
  // closed at the end of its statement, so the file is complete before the next step reads it.
  // Binary mode keeps the byte count equal to the text's length on every platform.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((assets.Path() / name).parent_path());
    std::ofstream(assets.Path() / name, std::ios::binary) << text;
  }
  // Sets the write time back one hour, well away from the moment of loading.
  void Age(const std::string& name) {
    std::filesystem::last_write_time(
        assets.Path() / name,
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // Null means either no renderer or a renderer without a sprite; callers that need one assert on
  // the result.
  static std::shared_ptr<Sprite> SpriteOf(const GameObject& object) {
    const SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>();
    return renderer ? renderer->sprite : nullptr;
  }
};

TEST_F(TemplateCache, TemplatesAreParsedOnceAndHoldNoAssetsOfTheirOwn) {
  std::shared_ptr<Template> a = resources.Load<Template>("Levels/A");
  ASSERT_TRUE(a);
  std::shared_ptr<Template> wheel = resources.Loaded<Template>("Parts/Wheel");
  ASSERT_TRUE(wheel) << "a nested template is left in the cache";
  ASSERT_TRUE(resources.Load<Template>("Levels/B"));
  EXPECT_EQ(resources.Loaded<Template>("Parts/Wheel"), wheel) << "and read once for both levels";

  std::unique_ptr<GameObject> copy = a->Copy();
  ASSERT_EQ(copy->Children().size(), 2u);
  std::shared_ptr<Sprite> dot = SpriteOf(*copy->Children()[0]);
  ASSERT_TRUE(dot);
  // Both wheels of the level point to one sprite object, the same one a direct load returns.
  EXPECT_EQ(SpriteOf(*copy->Children()[1]), dot);
  EXPECT_EQ(resources.Load<Sprite>("Sprites/Dot"), dot);
  EXPECT_FALSE(SpriteOf(*a->Root().Children()[0])) << "the prototype holds the name only";

  // While a copy lives, its sprite stays; once it is gone, the sprite goes, the parsed trees stay.
  resources.UnloadUnusedAssets();
  EXPECT_EQ(resources.Loaded<Sprite>("Sprites/Dot"), dot);
  // The copy's renderers and the local pointer both keep the sprite alive, so both must go before
  // it can be unloaded. Letting go of the level as well leaves it held by the cache alone, while
  // the test still holds the wheel.
  copy.reset();
  dot.reset();
  a.reset();
  resources.UnloadUnusedAssets();
  EXPECT_FALSE(resources.Loaded<Sprite>("Sprites/Dot"));
  EXPECT_EQ(resources.Loaded<Template>("Parts/Wheel"), wheel);
  // Nothing outside the cache held the level during the last unload, yet it is still there: few
  // enough templates were unused for it to be kept.
  a = resources.Loaded<Template>("Levels/A");
  ASSERT_TRUE(a);

  // The next copy loads the sprite again.
  copy = a->Copy();
  dot = SpriteOf(*copy->Children()[1]);
  ASSERT_TRUE(dot);
  EXPECT_EQ(resources.Loaded<Sprite>("Sprites/Dot"), dot);
}

TEST_F(TemplateCache, OnlyTheLastUsedOfManyUnusedTemplatesAreKept) {
  // Ten more than may stay unused. With Many/0 held, kKeptUnused + 9 are unused, so at least nine
  // have to go, the ones used longest ago first.
  const size_t count = Resources::kKeptUnused + 10;
  for (size_t i = 0; i < count; ++i)
    Write("Many/" + std::to_string(i) + ".json", R"({"name": "M"})");
  for (size_t i = 0; i < count; ++i)
    ASSERT_TRUE(resources.Load<Template>("Many/" + std::to_string(i)));
  std::shared_ptr<Template> held = resources.Loaded<Template>("Many/0");
  // Asking for it counts as a use and moves it from the oldest place to the newest, which leaves
  // Many/2 as the oldest.
  ASSERT_TRUE(resources.Loaded<Template>("Many/1"));  // used last now
  resources.UnloadUnusedAssets();
  EXPECT_EQ(resources.Loaded<Template>("Many/0"), held) << "in use";
  EXPECT_TRUE(resources.Loaded<Template>("Many/1"));
  EXPECT_FALSE(resources.Loaded<Template>("Many/2"));
  EXPECT_TRUE(resources.Loaded<Template>("Many/" + std::to_string(count - 1)));
}

// A file written again is read again at its next load, even within the same
// file time (coarse clocks); one left alone is not.
TEST_F(TemplateCache, AChangedFileIsReadAgain) {
  struct Case {
    const char* name;
    bool aged;              // written long ago, as shipped files are
    const char* rewritten;  // the file written again, or nothing
    bool sameTime;          // and given back its old time
  };
  const Case cases[] = {
      {"unchanged", false, nullptr, false},
      {"unchanged, old", true, nullptr, false},
      {"level rewritten", false, "Levels/A.json", false},
      {"level rewritten within its file time", false, "Levels/A.json", true},
      {"old level rewritten", true, "Levels/A.json", false},
      {"nested part rewritten", false, "Parts/Wheel.json", false},
      {"old nested part rewritten", true, "Parts/Wheel.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written afresh for each case, so a rewrite from the case before does not
    // carry over.
    Write("Levels/A.json", R"({"name": "A", "children": [{"template": "Parts/Wheel"}]})");
    Write("Parts/Wheel.json", R"({"name": "Wheel"})");
    if (c.aged) Age("Levels/A.json"), Age("Parts/Wheel.json");
    std::shared_ptr<Template> first = resources.Load<Template>("Levels/A");
    ASSERT_TRUE(first);
    if (c.rewritten) {
      std::filesystem::path file = assets.Path() / c.rewritten;
      // Taken before the rewrite, so the sameTime case can put it back.
      auto time = std::filesystem::last_write_time(file);
      // "Z" replaces "A" and "Whirl" replaces "Wheel", letter for letter, so the file size cannot
      // give the change away.
      std::string text = c.rewritten == std::string("Levels/A.json")
                             ? R"({"name": "Z", "children": [{"template": "Parts/Wheel"}]})"
                             : R"({"name": "Whirl"})";
      Write(c.rewritten, text);  // the same size
      if (c.sameTime) std::filesystem::last_write_time(file, time);
    }
    std::shared_ptr<Template> second = resources.Load<Template>("Levels/A");
    ASSERT_TRUE(second);
    if (!c.rewritten) {
      EXPECT_EQ(second.get(), first.get());
    } else {
      // The first template is still held here, so the second cannot sit at its address by chance
      // and different pointers mean a new object.
      EXPECT_NE(second.get(), first.get());
      // The level's name and its child's name are joined to show which file was renewed. A changed
      // part must also renew the level that nests it, whose own file is untouched: "A" + "Whirl".
      EXPECT_EQ(second->Root().Name() + second->Root().Children()[0]->Name(),
                c.rewritten == std::string("Levels/A.json") ? "ZWheel" : "AWhirl");
    }
  }

  // The level was loaded moments ago, but a cached copy must not stand in for a file that no
  // longer exists.
  std::filesystem::remove(assets.Path() / "Levels/A.json");
  EXPECT_FALSE(resources.Load<Template>("Levels/A")) << "a file gone is gone";
}

}  // namespace
