/*
 * Declares the win popup's state: the references filled through Describe(), and the flag and
 * titles used while it is open.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ui/UiParticles.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "ui/ResultPopup.h"

// The popup after a won (or skipped) level. Opening it records the level as
// passed and moves the current level on.
class WinPopup : public ResultPopup {
 public:
  engine::Ref<engine::SkeletonGraphic> buttonReward;
  std::vector<engine::Ref<engine::SkeletonGraphic>> fireworks;
  // adsObj shows while the reward is still to be earned; tickObj takes its place once the item is
  // bought.
  engine::Ref<engine::GameObject> adsObj;
  engine::Ref<engine::GameObject> tickObj;
  engine::Ref<engine::UiParticles> fx;
  // Cleared by OnOpen() and set when the rewarded ad pays out.
  bool unlockItem = false;
  // Passed in this order, line, hat, skin, to the item preview.
  std::vector<std::string> lineAttachmentSources, hatAttachmentSources, skinAttachmentSources;
  // OnOpen() picks one at random as the title.
  std::array<std::string, 5> tittleRandoms{"Very Impressive!", "Amazing !", "Righteous Distress",
                                           "So Good", "So Easy"};

  void OnOpen();
  void OnClose() override;
  void OnClickSelectLevel();
  void OnClickNextLevel();
  void OnClickRePlay();
  void OnClickBackToMainMenu();
  void OnClickButtonShare();
  void OnClickRewardBtn();

  static void Describe(engine::FieldList<WinPopup>& f);

 private:
  void ShowRewardOffer();
  void SetFireworks(const char* animation, bool loop);
};
