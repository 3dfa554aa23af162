/*
 * Binds one list row to a run of consecutive level numbers, one for each of its cells.
 */
#include "ui/LevelRowCellView.h"

namespace {
engine::ComponentRegistration<LevelRowCellView> registration("LevelRowCellView");
}  // namespace

void LevelRowCellView::Describe(engine::FieldList<LevelRowCellView>& f) {
  f.Field("rowCellViews", &LevelRowCellView::rowCellViews);
}

void LevelRowCellView::SetData(const ListEntries& entries_, int startingIndex_) {
  // Has to come first: it stores startingIndex, the row number that the loop reads.
  ListEntryCellView::SetData(entries_, startingIndex_);
  int count = static_cast<int>(rowCellViews.size());
  const Data* entry = nullptr;
  // With two cells, row 3 gets levels 7 and 8. An empty slot still uses up its number. The cell
  // count should equal ListLevel's numberOfCellsPerRow, or the list ends early or in blank rows.
  for (int k = 0; k < count; ++k)
    if (const auto& cell = rowCellViews[static_cast<size_t>(k)])
      cell->SetData(entry, startingIndex * count + k + 1);
}
