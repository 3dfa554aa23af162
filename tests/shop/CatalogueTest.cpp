/*
 * Builds the shop's catalogue from sprite files written by the test and checks the order, ids and
 * errors that result. A case first writes its files with Sprites and then calls Build, which
 * starts a new engine on that folder and has the shop create its items. The log is collected in
 * the fixture, so that messages can be checked along with the item lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/Template.h"
#include "game/SectionSettings.h"
#include "shop/ItemInShop.h"
#include "shop/ShopPopup.h"
#include "support/TestEngine.h"

namespace {

// A shop built from a small assets folder of its own: the sprite folders hold
// exactly the names a case writes.
struct CatalogueTest : ::testing::Test {
  test::TempDir data, assets;
  // Numbers the data folders, so that a later Build in the same test does not find settings stored
  // by an earlier one.
  int runs = 0;
  std::unique_ptr<engine::Engine> engine;
  std::vector<engine::LogLine> lines;
  ShopPopup* shop = nullptr;

  void Write(const std::string& file, const std::string& text) {
    // An output stream does not create missing folders, so they have to exist before the file is
    // opened.
    std::filesystem::create_directories((assets.Path() / file).parent_path());
    std::ofstream(assets.Path() / file, std::ios::binary) << text;
  }
  void Sprites(const std::string& folder, const std::vector<std::string>& names) {
    for (const auto& name : names)
      Write("Item/" + folder + "/" + name + ".sprite.json",
            R"({"size": [8, 8], "shapes": [{"type": "circle", "center": [4, 4], "radius": 3,
                "fill": "#ff0000"}]})");
  }
  // Works as a scene would: it fills in the template and the three parents, and then asks for the
  // items. A failed assertion in here leaves just this function, not the test that called it.
  void Build() {
    Write("Shop/Item.json", R"({"name": "Item", "components": [{"type": "ItemInShop"}]})");
    // Ends the previous engine before the next one is made, so that two are not alive at once.
    engine.reset();
    engine::EngineOptions options;
    options.settings = engine::AppSettings::ForDataDir(data.Path() / std::to_string(runs++));
    options.settings.assetsDir = assets.Path();
    options.echoLog = false;
    options.logListener = [this](const engine::LogLine& line) { lines.push_back(line); };
    engine = std::make_unique<engine::Engine>(options);
    SectionSettings::SetFirstOpen(false);
    engine::GameObject* root = engine->CreateGameObject("Shop");
    shop = root->AddComponent<ShopPopup>();
    shop->itemTemplate = engine->GetResources().Load<engine::Template>("Shop/Item");
    ASSERT_TRUE(shop->itemTemplate);
    for (auto* parent : {&shop->lineParent, &shop->hatParent, &shop->skinParent})
      *parent = engine->CreateGameObject("Parent", root);
    shop->InstantiateItems();
  }
  bool Logged(engine::LogLevel level, const std::string& text) const {
    for (const auto& line : lines)
      if (line.level == level && line.message == text) return true;
    return false;
  }
};

// Sorting the names as text would put "10" before "2". By value the order is 0, 1, 2, 10, so the
// sprite named 10 gets id 3 and is stored as ShopItem_hat_3.
TEST_F(CatalogueTest, NamesFixTheOrderByValueAndIdsArePositions) {
  Sprites("Line", {"0"});
  Sprites("Hat", {"10", "2", "0", "1"});
  Build();
  ASSERT_EQ(shop->hats.size(), 4u);
  const char* names[] = {"Item/Hat/0", "Item/Hat/1", "Item/Hat/2", "Item/Hat/10"};
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(shop->hats[id]->itemID, id);
    EXPECT_EQ(shop->hats[id]->itemType, "hat");
    ASSERT_TRUE(shop->hats[id]->itemSpr());
    EXPECT_EQ(shop->hats[id]->itemSpr()->Name(), names[id]);
  }
  EXPECT_EQ(shop->hats[3]->GetName(), "ShopItem_hat_3") << "the key follows the id, not the name";
  // A missing folder gives an empty list and a warning, and does not stop the build. One line,
  // four hats and no skins make the five items.
  EXPECT_TRUE(shop->skins.empty());
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "No sprites found in Resources/Item/Skin folder."));
  ASSERT_EQ(shop->allItems.size(), 5u);
  EXPECT_EQ(shop->allItems[0].get(), shop->lines[0].get()) << "lines, then hats";
}

// The names cover a word, a fraction, digits with a letter behind them and a number too large for
// the integer types. The line sprites are valid, yet the catalogue must stay empty: one bad name
// in a folder leaves no partial shop.
TEST_F(CatalogueTest, ANameThatIsNotADecimalIntegerStopsTheBuildAndIsNamed) {
  for (const char* bad : {"abc", "1.5", "2x", "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    // Removes the bad sprite of the round before, which would otherwise still be in the Hat folder
    // and could be the one reported.
    std::filesystem::remove_all(assets.Path() / "Item");
    lines.clear();
    Sprites("Line", {"0", "1"});
    Sprites("Hat", {"0", bad});
    Build();
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       std::string("The shop's catalogue is not built: Resources/Item/Hat holds "
                                   "the sprite \"") +
                           bad + "\", whose name is not a decimal integer"));
    EXPECT_TRUE(shop->allItems.empty());
    EXPECT_TRUE(shop->GetItemsNotUnlocked().empty());
    engine->Frame();  // the game goes on without a catalogue
  }
}

}  // namespace
