#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

// A label for a countdown before an ad; it has no behaviour of its own.
class CountToShowAds : public engine::Component {
 public:
  engine::Ref<engine::Text> countTxt;

  static void Describe(engine::FieldList<CountToShowAds>& f) {
    f.Field("countTxt", &CountToShowAds::countTxt);
  }
};
