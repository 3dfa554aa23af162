#pragma once

#include <array>
#include <string>

#include "engine/core/Transform.h"
#include "ui/ResultPopup.h"

// The popup after a lost level. It leaves the progress as it is, unless the
// player skips the level for a rewarded ad.
class LosePopup : public ResultPopup {
 public:
  // Where the camera zooms at opening; set by the hazard that ended the level.
  engine::Ref<engine::Transform> losePos;
  std::array<std::string, 4> tittleRandoms{"Oh no!", "Poor fellow!", "What a pity!", "Oops!"};

  void OnOpen();
  void OnClose() override;
  void OnClickSelectLevel();
  void OnClickSkipLevel();
  void OnClickRePlay();
  void OnClickBackToMainMenu();
  void SetLosePos(engine::Transform* pos) { losePos = pos; }

  static void Describe(engine::FieldList<LosePopup>& f);
};
