#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

// Runs a show/hide switch a fixed real-time delay after its object is shown.
class ShowHideOnEnable : public engine::Component {
 public:
  float delayTime = 0.75f;
  std::vector<engine::Ref<engine::GameObject>> objShows;
  std::vector<engine::Ref<engine::GameObject>> objHides;

  static void Describe(engine::FieldList<ShowHideOnEnable>& f);

 protected:
  void OnShow() override;
};
