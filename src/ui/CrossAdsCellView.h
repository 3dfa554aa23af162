#pragma once

#include "crossads/CrossAdsEvent.h"
#include "engine/resources/ComponentRegistry.h"
#include "ui/ListData.h"

// The level list's footer: the cross-promotion panel.
class CrossAdsCellView : public ListEntryCellView {
 public:
  engine::Ref<CrossAdsEvent> crossAds;

  static void Describe(engine::FieldList<CrossAdsCellView>& f);

 protected:
  void OnFirstFrame() override;
};
