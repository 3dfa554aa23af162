#pragma once

#include "engine/resources/ComponentRegistry.h"
#include "services/NativeAdHolder.h"
#include "ui/ListData.h"

// The level list's native-ad cell, directly below the row of the current level.
class NativeAdCellView : public ListEntryCellView {
 public:
  engine::Ref<NativeAdHolder> nativeAd;

  void FetchAd();

  static void Describe(engine::FieldList<NativeAdCellView>& f);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};
