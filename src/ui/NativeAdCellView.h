#pragma once

#include "engine/resources/ComponentRegistry.h"
#include "ui/ListData.h"

// The level list's native-ad cell, directly below the row of the current level.
class NativeAdCellView : public ListEntryCellView {
 public:
  void FetchAd();

  static void Describe(engine::FieldList<NativeAdCellView>& f);
};
