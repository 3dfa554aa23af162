#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"

// The help offer that slides in when a level starts after repeated losses:
// the HUD's hint, help and skip, or not being offered it so soon again.
class HighlightHintPopup : public engine::Component {
 public:
  engine::Ref<engine::Transform> container;
  engine::Ref<engine::Button> doNotShowAgain;
  engine::Ref<engine::Button> helpBtn, hintBtn, skipBtn;
  bool isShowing = false;
  float startY = 0;

  // Whether a level starting now offers the panel, by its number and its stored losses.
  static bool ShouldOffer(int level);

  void OnOpen();
  void OnClose();
  void OnDoNotShowAgainClicked();
  void OnClickWatchHintVideo();
  void OnClickWatchHelpVideo();
  void OnClickSkipLevel();

  static void Describe(engine::FieldList<HighlightHintPopup>& f);

 private:
  void SetButtonsInteractable(bool value);
  bool opening_ = false;
};
