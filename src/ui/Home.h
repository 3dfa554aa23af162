#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"

// The main menu panel: plays the logo animation each time it is shown.
class Home : public engine::Component {
 public:
  engine::Ref<engine::SkeletonGraphic> logo;
  std::string animBegin = "begin";
  std::string animIdle = "idle";

  void PlayLogoAnim();

  static void Describe(engine::FieldList<Home>& f);

 protected:
  void OnShow() override;
  void OnHide() override;
};
