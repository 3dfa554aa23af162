#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/LevelData.h"
#include "game/SectionSettings.h"
#include "services/Bridge.h"
#include "support/RewardBridge.h"
#include "support/TestEngine.h"
#include "ui/LevelCellView.h"
#include "ui/LevelRowCellView.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"

namespace {

template <class T>
bool Is(const ListEntries& entries, size_t i) {
  return i < entries.size() && dynamic_cast<const T*>(entries[i].get()) != nullptr;
}

// Every row once and in order, the native-ad entry right after `afterRow`
// (0-based; -1: none) and the footer last.
void ExpectLayout(const ListEntries& entries, int rows, int afterRow) {
  size_t expected = static_cast<size_t>(rows) + 1 + (afterRow >= 0 ? 1 : 0);
  ASSERT_EQ(entries.size(), expected);
  EXPECT_TRUE(Is<FooterData>(entries, entries.size() - 1));
  int row = 0;
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (Is<NativeAdData>(entries, i)) {
      EXPECT_EQ(row, afterRow + 1) << "native ad at " << i;
      continue;
    }
    ASSERT_TRUE(Is<RowData>(entries, i)) << i;
    EXPECT_EQ(static_cast<const RowData&>(*entries[i]).idRow, ++row);
  }
  EXPECT_EQ(row, rows);
}

TEST(LevelSelectEntries, NativeAdStandsAfterTheCurrentRowUnlessItIsTheLast) {
  // 200 levels, current level 7: rows 1 to 4, the native ad, rows 5 to 100, the footer.
  int rows = ListLevel::RowCount(200, 2);
  EXPECT_EQ(rows, 100);
  ListEntries entries = ListLevel::Arrange(rows, ListLevel::RowOf(7, 2), false);
  EXPECT_EQ(entries.size(), 102u);
  EXPECT_TRUE(Is<NativeAdData>(entries, 4));
  ExpectLayout(entries, rows, 3);

  EXPECT_EQ(ListLevel::RowCount(199, 2), 100);
  EXPECT_EQ(ListLevel::RowCount(7, 3), 3);

  // Built on the last row: no native ad; reopened on an earlier level, it comes back there.
  ExpectLayout(ListLevel::Arrange(rows, 99, false), rows, -1);
  ExpectLayout(ListLevel::Arrange(rows, 10, false), rows, 10);
  // One that exists stays after the current row, even when that row is the last.
  ExpectLayout(ListLevel::Arrange(rows, 99, true), rows, 99);
}

TEST(LevelSelectEntries, JumpTable) {
  struct Case {
    bool scrollToFirst, firstOpen;
    int last, current;
    int index;
    float offset;
    bool end;
  } cases[] = {
      {false, true, 195, 195, 99, 1, true},      // from the menu near the end: the end
      {false, true, 21, 21, 10, 0.5f, false},    // from the menu: the highest level's row, centred
      {true, true, 21, 200, 10, 0.5f, false},    // the menu's first open wins over scrollToFirst
      {true, false, 21, 200, 0, 0.5f, false},    // start-up on the last level: the top
      {false, false, 60, 199, 99, 1, true},      // from play near the end: the end
      {false, false, 60, 194, 96, 0.5f, false},  // three rows before the end: centred
      {false, false, 60, 33, 16, 0.5f, false},
  };

  for (const Case& c : cases) {
    ListLevel::Jump jump =
        ListLevel::JumpFor(c.scrollToFirst, c.firstOpen, 200, c.last, c.current, 2);
    EXPECT_EQ(jump.index, c.index) << c.last << " " << c.current;
    EXPECT_EQ(jump.offset, c.offset) << c.last << " " << c.current;
    EXPECT_EQ(jump.end, c.end) << c.last << " " << c.current;
  }
}

using RewardBridge = test::RewardBridge;

// The main scene of a player whose highest level is 7, with the level select open.
struct LevelSelectTest : ::testing::Test {
  test::TestEngine engine;
  RewardBridge* bridge = nullptr;

  void Start(int highest = 7) {
    engine::GameObject* services = engine->CreateGameObject("Services");
    engine->KeepAcrossScenes(services);
    bridge = services->AddComponent<RewardBridge>();
    SectionSettings::SetFirstOpen(false);
    SectionSettings::SetLastLevel(highest);
    SectionSettings::SetCurrentLevel(highest);
    for (int level = 1; level <= 200; ++level)
      LevelData(level - 1).SetState(level < highest    ? LevelState::Pass
                                    : level == highest ? LevelState::Processing
                                                       : LevelState::Lock);
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    engine->Frame();
    List().OnOpen(false, false);
    engine->Frame();
  }
  ListLevel& List() { return *ListLevel::instance; }
  // The shown level cell of a level, or nothing.
  LevelCellView* Cell(int level) {
    for (engine::ListCellView* cell : List().scroller->ActiveCells())
      if (auto* row = dynamic_cast<LevelRowCellView*>(cell))
        for (const auto& view : row->rowCellViews)
          if (view && view->ID == level && view->container->ActiveSelf()) return view.get();
    return nullptr;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveSelf();
  }
};

TEST_F(LevelSelectTest, CellsShowTheLevelsByStateAroundTheNativeAd) {
  Start(7);
  ASSERT_TRUE(List().container->ActiveSelf());
  const auto& entries = List()._data;
  ASSERT_EQ(entries.size(), 102u);

  struct Look {
    int level;
    bool tick, lock, question, veil;
    const std::shared_ptr<engine::Sprite> LevelCellView::*background;
  } looks[] = {
      {1, true, false, false, false, &LevelCellView::spritePass},
      {7, false, false, true, false, &LevelCellView::SpriteProcessing},
      {8, false, true, false, true, &LevelCellView::spriteNotPass},
  };
  List().scroller->JumpToDataIndex(0);
  engine->Frame();
  for (const Look& look : looks) {
    LevelCellView* cell = Cell(look.level);
    ASSERT_TRUE(cell) << look.level;
    EXPECT_EQ(cell->levelText->text, std::to_string(look.level));
    EXPECT_EQ(Shown(cell->iconTick), look.tick) << look.level;
    EXPECT_EQ(Shown(cell->iconLock), look.lock) << look.level;
    EXPECT_EQ(Shown(cell->iconQuestion), look.question) << look.level;
    EXPECT_EQ(Shown(cell->blurObj), look.veil) << look.level;
    EXPECT_EQ(cell->bgImage->GetSprite(), cell->*look.background) << look.level;
  }

  // The cell after the native ad holds levels 9 and 10.
  List().scroller->JumpToDataIndex(5, 0.5f, 0.5f);
  engine->Frame();
  std::string names;
  for (engine::ListCellView* cell : List().scroller->ActiveCells())
    if (cell->dataIndex == 4 || cell->dataIndex == 5) names += cell->Owner().Name() + ";";
  EXPECT_EQ(names, "Native Ad;Cell 9 to 10;");
  ASSERT_TRUE(Cell(9));
  EXPECT_TRUE(Shown(Cell(9)->iconLock));
}

TEST_F(LevelSelectTest, ScrollingReusesCellsAndReachesTheLastLevel) {
  Start(7);
  engine::RecyclingListView& list = *List().scroller;
  int made = list.CreatedCellCount();
  EXPECT_LE(static_cast<int>(list.ActiveCells().size()), 7);
  list.SetScrollPosition(list.ScrollSize());
  engine->Frame();
  ASSERT_TRUE(Cell(200));
  ASSERT_TRUE(Cell(199));
  // The rows came from the ones that scrolled out; only the footer is new.
  EXPECT_LE(list.CreatedCellCount(), made + 1);
  list.SetScrollPosition(0);
  engine->Frame();
  EXPECT_TRUE(Cell(1));
  EXPECT_LE(list.CreatedCellCount(), made + 2);
}

TEST_F(LevelSelectTest, DraggingOnACellOrBetweenCellsScrollsTheListWithoutOpeningALevel) {
  Start(7);
  engine::RecyclingListView& list = *List().scroller;
  engine::Input& input = engine->Service<engine::Input>();
  float w = static_cast<float>(engine->ScreenWidth()),
        h = static_cast<float>(engine->ScreenHeight());
  for (float x : {w * 0.25f, w * 0.5f}) {  // on level 5's cell; between two cells
    list.JumpToDataIndex(0);
    engine->Frame();
    engine::Vector2 at{x, h * 0.45f};
    input.InjectPointer(engine::InputEvent::Kind::PointerDown, at);
    engine->Frame();
    for (int i = 1; i <= 10; ++i) {
      input.InjectPointer(engine::InputEvent::Kind::PointerMove,
                          at + engine::Vector2{0, h * 0.03f * static_cast<float>(i)});
      engine->Frame();
    }
    input.InjectPointer(engine::InputEvent::Kind::PointerUp, at + engine::Vector2{0, h * 0.3f});
    engine->Frame();
    EXPECT_GT(list.ScrollPosition(), 300) << x;
    engine->RunSeconds(2);
    EXPECT_EQ(GameController::instance->currentLevel, nullptr) << x;  // no level opened
    EXPECT_TRUE(List().container->ActiveSelf()) << x;
  }
}

TEST_F(LevelSelectTest, OpeningFromTheMenuShowsTheHighestLevelOrTheEndOfTheList) {
  Start(21);
  UIController::instance->OnClickSelectLevel();
  engine->Frame();
  engine::RecyclingListView& list = *List().scroller;
  // Entry 10 (levels 21 and 22) centred in the viewport.
  float viewport = list.Viewport().GetRect().height;
  EXPECT_NEAR(list.ScrollPosition() + viewport / 2, list.CellTop(10) + 150, 1);
  ASSERT_TRUE(Cell(21));

  SectionSettings::SetLastLevel(195);
  GameController::instance->currentLevelID = 195;
  List().OnClose();
  UIController::instance->OnClickSelectLevel();
  engine->Frame();
  // The last entry at the bottom, whatever stands above it (the native ad does).
  EXPECT_NEAR(list.ScrollPosition(), list.ScrollSize(), list.paddingBottom + 0.5f);
  EXPECT_TRUE(Cell(200));
  bool footer = false;
  for (engine::ListCellView* cell : list.ActiveCells())
    footer = footer || cell->Owner().Name() == "[Cross Ads]";
  EXPECT_TRUE(footer);
}

TEST_F(LevelSelectTest, LastRowOfAnOddTotalHasAnEmptyPlace) {
  Start(7);
  List().totalLevel = 199;
  List().OnOpen(false, false);
  List().scroller->SetScrollPosition(List().scroller->ScrollSize());
  engine->Frame();
  EXPECT_TRUE(Cell(199));
  EXPECT_FALSE(Cell(200));
  int rows = 0;
  for (const auto& entry : List()._data) rows += dynamic_cast<RowData*>(entry.get()) != nullptr;
  EXPECT_EQ(rows, 100);
}

TEST_F(LevelSelectTest, LockedLevelOpensForARewardOnly) {
  Start(7);
  List().scroller->JumpToDataIndex(6, 0.5f, 0.5f);  // row 6: levels 11 and 12
  engine->Frame();
  LevelCellView* cell = Cell(12);
  ASSERT_TRUE(cell);

  bridge->pays = false;
  cell->OnLevelButtonClick();
  EXPECT_EQ(bridge->asked, 1);
  EXPECT_EQ(LevelData(11).State(), LevelState::Lock);
  EXPECT_TRUE(Shown(cell->iconLock));

  bridge->pays = true;
  cell->OnLevelButtonClick();
  EXPECT_EQ(LevelData(11).State(), LevelState::UnlockByAds);
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Info, "Level 12 state = UnlockByAds"));
  EXPECT_TRUE(Shown(cell->iconTick));
  EXPECT_FALSE(Shown(cell->blurObj));
  EXPECT_FALSE(Shown(cell->iconLock));
  EXPECT_NE(GameController::instance->currentLevelID, 12);  // not before 0.2 s and the fade
  engine->RunSeconds(2);
  EXPECT_EQ(GameController::instance->currentLevelID, 12);
  EXPECT_FALSE(List().container->ActiveSelf());

  // Opened by the ad, it loads without one from now on.
  List().OnOpen(false, false);
  List().scroller->JumpToDataIndex(6, 0.5f, 0.5f);
  engine->Frame();
  ASSERT_TRUE(Cell(12));
  Cell(12)->OnLevelButtonClick();
  EXPECT_EQ(bridge->asked, 2);
}

}  // namespace
