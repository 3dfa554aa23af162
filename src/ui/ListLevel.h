#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/ui/RecyclingListView.h"
#include "services/NativeAdHolder.h"
#include "ui/ListData.h"

// The level select: a list of rows of levels, a native-ad cell below the row of
// the current level and a cross-promotion footer, fed to a recycling list view.
class ListLevel : public engine::Component, public engine::ListViewDelegate {
 public:
  // Where the list jumps as it opens: an entry, placed by a fraction down the
  // viewport, or the end of the list (its last entry, whatever stands above it).
  struct Jump {
    int index = 0;
    float offset = 0.5f;  // scroller and cell offset alike
    bool end = false;
  };

  static engine::Ref<ListLevel> instance;

  engine::Ref<engine::GameObject> container;
  ListEntries _data;
  engine::Ref<engine::RecyclingListView> scroller;
  std::shared_ptr<engine::Template> rowCellViewTemplate, footerCellViewTemplate,
      nativeAdCellViewTemplate;
  int32_t numberOfCellsPerRow = 2;
  engine::Ref<NativeAdHolder> nativeAd;  // the native-ad cell's, once the list made it
  // The number of levels listed: the game's total; benchmarks list more.
  int32_t totalLevel;

  ListLevel();

  void OnBeginDrag();
  void OnOpen(bool scrollToFirst, bool firstOpen);
  void OnClose();
  void OnClickBackToMainMenu();

  int GetNumberOfCells(engine::RecyclingListView& scroller) override;
  float GetCellViewSize(engine::RecyclingListView& scroller, int dataIndex) override;
  engine::ListCellView* GetCellView(engine::RecyclingListView& scroller, int dataIndex,
                                    int cellIndex) override;

  // The listed total of the live list, else the game's.
  static int TotalLevel();
  // The 0-based row of a level, and the number of rows.
  static int RowOf(int level, int perRow) { return (level - 1) / perRow; }
  static int RowCount(int total, int perRow) { return total / perRow + (total % perRow ? 1 : 0); }
  // Every row once, the native-ad entry directly after the current row (when
  // that row is not the last, or when the list had one), the footer last.
  static ListEntries Arrange(int rows, int currentRow, bool keepNativeAd);
  static Jump JumpFor(bool scrollToFirst, bool firstOpen, int total, int lastLevel,
                      int currentLevel, int perRow);

  static void Describe(engine::FieldList<ListLevel>& f);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void LoadData();
  void UpdateData();
  int CurrentRow() const;
  void FindNativeAd();

  int nativeAdIndex_ = -1;  // where the native-ad entry stands, or none
};
