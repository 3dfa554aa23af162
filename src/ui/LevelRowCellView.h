#pragma once

#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "ui/LevelCellView.h"
#include "ui/ListData.h"

// A row of the level list: its level cells, left to right.
class LevelRowCellView : public ListEntryCellView {
 public:
  std::vector<engine::Ref<LevelCellView>> rowCellViews;

  void SetData(const ListEntries& entries, int startingIndex) override;

  static void Describe(engine::FieldList<LevelRowCellView>& f);
};
