/*
 * Drives a RecyclingListView through reloads, jumps and drags, with the fixture itself acting as
 * the list's delegate. The list asks the delegate for the entry count, each entry's size and a
 * cell to show; GetCellView takes a cell from the list's own pool and stamps it with the entry's
 * index. Shown() then reads the active cells back and checks stamp and position, so a stale or
 * misplaced cell fails whichever test calls it. CreatedCellCount tells whether cells were reused
 * or newly made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/resources/Template.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/UiFixture.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

class NumberCell : public engine::ListCellView {
 public:
  // No entry has index -1, so a cell that was never filled fails the comparison in Shown().
  int shown = -1;
  static void Describe(engine::FieldList<NumberCell>&) {}
};
engine::ComponentRegistration<NumberCell> registration("RecyclingListViewTest.NumberCell");

// 50 entries of 100 units (entry 10 is 300) under a 400x350 viewport.
struct RecyclingList : ::testing::Test, engine::ListViewDelegate {
  test::TestEngine engine;
  test::UiScene ui{*engine};
  engine::RecyclingListView* list = nullptr;
  std::shared_ptr<engine::Template> cell;
  int count = 50;
  static constexpr Vector2 kCentre{540, 960};

  void SetUp() override {
    auto root = std::make_unique<engine::GameObject>("Cell");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 100});
    root->AddComponent<NumberCell>();
    // The template takes over the prototype object; GetCellView passes this template to the list
    // when it needs a cell.
    cell = std::make_shared<engine::Template>("Cell", std::move(root));
    engine::RectTransform* view = ui.Add("View", nullptr, {400, 350});
    view->Owner().AddComponent<engine::UiImage>();
    // Stretched across the view's width and anchored to its top with no height of its own; the
    // list gives it its height from the entries.
    ui.Add("Content", &view->Owner(), {0, 0}, {}, {0, 1}, {1, 1});
    list = view->Owner().AddComponent<engine::RecyclingListView>();
    list->content = view->Owner().Children()[0]->GetComponent<engine::RectTransform>();
    list->horizontal = false;
    // The delegate has to be in place before ReloadData, which works from its count and sizes.
    list->SetDelegate(this);
    engine->Frame();
    list->ReloadData();
  }
  int GetNumberOfCells(engine::RecyclingListView&) override { return count; }
  // One odd size keeps index and position from being simply proportional: entries after 10 start
  // at 100 * i + 200, so entry 38 starts at 4000.
  float GetCellViewSize(engine::RecyclingListView&, int i) override { return i == 10 ? 300 : 100; }
  engine::ListCellView* GetCellView(engine::RecyclingListView& scroller, int i, int) override {
    auto* view = static_cast<NumberCell*>(scroller.GetCellView(*cell));
    // The cell may have shown another entry before, so the stamp is written on each request.
    view->shown = i;
    return view;
  }
  // The entries shown, top to bottom, each checked to sit at its place in the list.
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (engine::ListCellView* view : list->ActiveCells()) {
      // The stamp comes from the delegate and dataIndex from the list; they differ if a cell was
      // moved to another entry without being refilled.
      EXPECT_EQ(static_cast<NumberCell*>(view)->shown, view->dataIndex);
      EXPECT_FLOAT_EQ(view->GetComponent<engine::RectTransform>()->AnchoredPosition().y,
                      -list->CellTop(view->dataIndex));
      shown.push_back(view->dataIndex);
    }
    return shown;
  }
};

TEST_F(RecyclingList, OnlyCellsInTheViewportExistAndScrollingReusesThem) {
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(list->CreatedCellCount(), 4);
  list->SetScrollPosition(1250);  // entry 10 spans 1000 to 1300, 14 starts at the bottom edge
  EXPECT_EQ(Shown(), (std::vector<int>{10, 11, 12, 13}));
  list->SetScrollPosition(4000);
  EXPECT_EQ(Shown(), (std::vector<int>{38, 39, 40, 41}));
  EXPECT_EQ(list->CreatedCellCount(), 4);
  list->SetScrollPosition(1e6f);  // clamped to the end
  // 49 entries of 100 and one of 300 make 5200, less the 350 that the viewport shows.
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 5200 - 350);
  EXPECT_EQ(Shown().back(), 49);

  // Looking 100 ahead widens the range 2000 to 2350 to 1900 to 2450 on both sides. Entry 17 starts
  // at 1900 and entry 22 at 2400, while entry 16 ends exactly at 1900 and stays out.
  list->lookAhead = 100;
  list->SetScrollPosition(2000);
  EXPECT_EQ(Shown(), (std::vector<int>{17, 18, 19, 20, 21, 22}));
}

TEST_F(RecyclingList, ReloadAndJumpPlaceTheRequestedEntry) {
  count = 20;
  list->ReloadData(1);
  // 19 * 100 + 300 is 2200; the argument 1 places the list at its end and 0.5 halfway.
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 2200 - 350);
  EXPECT_EQ(list->Owner().Children()[0]->GetComponent<engine::RectTransform>()->GetRect().height,
            2200);
  list->ReloadData(0.5f);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), (2200 - 350) / 2.0f);

  list->spacing = 10;
  list->ReloadData();
  // Entry 5's middle in the viewport's middle; then its top (less half the spacing) at the top.
  list->JumpToDataIndex(5, 0.5f, 0.5f, false);
  // With a spacing of 10, entry 5 starts at 5 * 110 = 550. Its middle is at 600, and half the
  // viewport is 175, which gives 425.
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 550 + 50 - 175);
  list->JumpToDataIndex(5, 0, 0, true);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 545);
  list->JumpToDataIndex(19, 1, 1);  // the end: no further than the list goes
  EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());
  // Centring the first entry would need 50 - 175 = -125, so the jump stops at 0.
  list->JumpToDataIndex(0, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
  EXPECT_EQ(Shown().front(), 0);
}

TEST_F(RecyclingList, DraggingAndAFlickBringNewEntriesIn) {
  ui.Press(kCentre);
  engine->Frame();
  for (int i = 1; i <= 4; ++i) {
    ui.Move(kCentre + Vector2{0, 60.0f * i});  // upwards: further down the list
    engine->Frame();
  }
  EXPECT_NEAR(list->ScrollPosition(), 240, 0.01f);
  EXPECT_EQ(Shown().front(), 2);
  ui.Release(kCentre + Vector2{0, 240});
  engine->RunFrames(20);
  EXPECT_GT(list->ScrollPosition(), 300);  // glides on
  // Dividing by 100 gives the first entry only above entry 10, where entries are 100 high and have
  // no spacing.
  EXPECT_EQ(Shown().front(), static_cast<int>(list->ScrollPosition()) / 100);

  ui.Press(kCentre);
  engine->Frame();
  ui.Move(kCentre + Vector2{0, -5000});
  engine->Frame();
  ui.Release(kCentre + Vector2{0, -5000});
  engine->RunFrames(5);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);  // held at the top
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  // A 350 viewport touches at most five entries of 100, such as 0 to 4 at position 60, so this
  // bound only holds if cells are reused throughout the drags.
  EXPECT_LE(list->CreatedCellCount(), 6);
}

}  // namespace
