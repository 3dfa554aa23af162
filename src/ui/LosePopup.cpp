/*
 * Runs the popup for a lost level on top of the steps it shares with ResultPopup. Opening fades
 * the music, aims the camera and notes which level was lost; the buttons then lead to level
 * select, a replay, the main menu or, after a rewarded ad, the next level. Replay and skip rely on
 * the level number noted at opening, so OnOpen must have run before them.
 */
#include "ui/LosePopup.h"

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "game/GameController.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "services/Bridge.h"
#include "ui/GamePlay.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<LosePopup> registration("LosePopup");

}  // namespace

void LosePopup::Describe(engine::FieldList<LosePopup>& f) {
  DescribeShared(f);
  f.Field("losePos", &LosePopup::losePos)
      .Method("OnClickSelectLevel", &LosePopup::OnClickSelectLevel)
      .Method("OnClickSkipLevel", &LosePopup::OnClickSkipLevel)
      .Method("OnClickRePlay", &LosePopup::OnClickRePlay)
      .Method("OnClickBackToMainMenu", &LosePopup::OnClickBackToMainMenu);
}

void LosePopup::OnOpen() {
  PrepareOpening();
  PlayEvents::Popup("lose", "open");
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->StartFadeOutBGM();
    sound->PlayLose();
  }
  GameController* game = GameController::instance.get();
  float offset = game ? game->LoseOffsetY : 0.0f;
  engine::Vector3 target{0, offset, 0};
  // With a hazard position the offset is added to it; without one the target is the offset alone,
  // measured from the origin.
  if (losePos) target = losePos->Position() + engine::Vector3{0, offset, 0};
  // Used once and cleared, so a later loss that sets no position does not zoom to this place
  // again.
  losePos = nullptr;
  RevealAfterDelay(target);
  PopButtonsAfterDelay();
  // True only when the lost level is the game's last one.
  checkoutSelect = game && game->currentLevelID == SectionSettings::TotalLevel();
  if (tittleText)
    tittleText->text =
        tittleRandoms[GetEngine().GetRandom().Range(0, static_cast<int>(tittleRandoms.size()))];
  if (game) currentLevel = game->currentLevelID;
  FetchNativeAd();
}

void LosePopup::OnClose() {
  CloseShared();
  losePos = nullptr;
  PlayEvents::Popup("lose", "close");
}

void LosePopup::OnClickSelectLevel() {
  FadeToLevelSelect();
  if (Bridge* bridge = Bridge::Instance()) bridge->ShowInterstitialAd(false);
}

void LosePopup::OnClickSkipLevel() {
  Bridge* bridge = Bridge::Instance();
  if (!bridge) return;
  engine::Ref<LosePopup> self = this;
  // The reward can arrive after the popup or the game is gone, so both are tested before any
  // progress is made.
  bridge->ShowRewardedAd([self] {
    GameController* game = GameController::instance.get();
    if (!self || !game) return;
    game->NextLevelData();
    int lost = self->currentLevel;
    // The lost level is looked up by the number noted at opening, not by the game's current one.
    // Numbers start at 1, so level 7 is levels[6], and the range test keeps the index inside the
    // vector.
    bool unlockedByAds = lost >= 1 && lost <= static_cast<int>(game->levels.size()) &&
                         game->levels[lost - 1].State() == LevelState::UnlockByAds;
    UIController::instance->StartFadeScreen([self, unlockedByAds] {
      if (!self) return;
      self->ContinueToNextLevel(unlockedByAds);
      self->OnClose();
    });
  });
}

void LosePopup::OnClickRePlay() {
  OnClose();
  UIController* ui = UIController::instance.get();
  if (ui && ui->gamePlay) ui->gamePlay->OnOpen();
  if (GameController* game = GameController::instance.get()) game->LoadLevel(currentLevel);
  if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(currentLevel);
}

void LosePopup::OnClickBackToMainMenu() {
  FadeToMainMenu();
}
