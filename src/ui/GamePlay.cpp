/*
 * Handles the in-game panel's buttons: leaving for the level list, buying a hint or help, skipping
 * the level and opening the shop. Each handler first checks that a level is in play, then freezes
 * time or starts a fade and finishes its work in a callback. Hint and help share WatchVideo, which
 * prepares the level and then runs the handler's own reward step. watchedVideo links the purchases
 * made on one level.
 */
#include "ui/GamePlay.h"

#include "audio/SoundManager.h"
#include "character/Charactor.h"
#include "engine/core/Engine.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/TaskUtil.h"
#include "services/Bridge.h"
#include "shop/ShopPopup.h"
#include "shop/UnlockItemPopUp.h"
#include "ui/HighlightHintPopup.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<GamePlay> registration("GamePlay");

// The level on screen, while it is neither won nor lost.
Level* LevelInPlay() {
  GameController* game = GameController::instance.get();
  Level* level = game ? game->currentLevel.get() : nullptr;
  return level && level->isNotFinished() ? level : nullptr;
}

// Goes by the UI controller's state, while GameInPlay goes by the game controller's; both also
// need an unfinished level.
bool ScreenInPlay() {
  UIController* ui = UIController::instance.get();
  return ui && ui->currentState == UIController::State::Play && LevelInPlay();
}

bool GameInPlay() {
  GameController* game = GameController::instance.get();
  return game && game->currentState == GameController::State::Play && LevelInPlay();
}

void PlayHintSound() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayAudioClip(sound->hintButton);
}
}  // namespace

void GamePlay::Describe(engine::FieldList<GamePlay>& f) {
  f.Field("levelName", &GamePlay::levelName)
      .Field("shopPopup", &GamePlay::shopPopup)
      .Field("highlightHintPopup", &GamePlay::highlightHintPopup)
      .Field("bottomBtns", &GamePlay::bottomBtns)
      .Field("btnSkip", &GamePlay::btnSkip)
      .Method("OnClickSelectLevel", &GamePlay::OnClickSelectLevel)
      .Method("OnClickWatchHintVideo", &GamePlay::OnClickWatchHintVideo)
      .Method("OnClickWatchHelpVideo", &GamePlay::OnClickWatchHelpVideo)
      .Method("OnClickSkipLevel", &GamePlay::OnClickSkipLevel)
      .Method("OnClickShopBnt", &GamePlay::OnClickShopBnt);
}

void GamePlay::OnOpen() {
  Owner().SetActive(true);
  if (UIController* ui = UIController::instance.get()) ui->currentState = UIController::State::Play;
}

// Undoes the freeze that the ad and shop buttons set, so the next screen starts at normal speed.
void GamePlay::OnClose() {
  GetEngine().GetTime().SetTimeScale(1);
  if (highlightHintPopup) highlightHintPopup->OnClose();
  // Switched off directly, without the popup's own OnClose, so no close sound or event follows.
  if (UIController* ui = UIController::instance.get(); ui && ui->unlockItemPopup)
    ui->unlockItemPopup->Owner().SetActive(false);
  Owner().SetActive(false);
}

void GamePlay::OnClickSelectLevel() {
  Level* level = ScreenInPlay() ? LevelInPlay() : nullptr;
  if (!level) return;
  // The purchase belongs to the level being left; the next one starts without it.
  watchedVideo = false;
  if (level->charactor) level->charactor->SetKinematic(true);  // still during the fade
  level->HideHint();
  engine::Ref<GamePlay> self = this;
  // The instance needs no test here, as ScreenInPlay has just found it. The level is destroyed in
  // the callback, not at the click.
  UIController::instance->StartFadeScreen([self] {
    if (SoundManager* sound = SoundManager::instance.get())
      sound->PlayBackgroundSound(sound->listMusicSelectLevel);
    if (GameController* game = GameController::instance.get()) game->DestroyLevel();
    if (UIController* ui = UIController::instance.get(); ui && ui->listLevel)
      ui->listLevel->OnOpen(false, false);
    if (self) self->OnClose();
  });
  if (Bridge* bridge = Bridge::Instance()) bridge->ShowInterstitialAd(false);
}

void GamePlay::WatchVideo(Callback<> onReward) {
  GetEngine().GetTime().SetTimeScale(0);
  Bridge* bridge = Bridge::Instance();
  if (!bridge) return;
  engine::Ref<GamePlay> self = this;
  bridge->ShowRewardedAd([self, onReward] {
    GameController* game = GameController::instance.get();
    // Game, panel and level are checked at reward time, since each may have gone while the ad ran.
    if (!self || !game || !game->currentLevel) return;
    game->currentLevel->SetIsShowingHint(true);
    // Must come before onReward, so that the hint or help is applied after the reload and not lost
    // with the old level.
    if (!self->watchedVideo) game->LoadLevel(game->currentLevelID);
    onReward();
  });
}

void GamePlay::OnClickWatchHintVideo() {
  if (!ScreenInPlay()) return;
  engine::Ref<GamePlay> self = this;
  WatchVideo([self] {
    // WatchVideo has already checked self and the game controller; the level is tested again
    // because a reload may have come between.
    GameController& game = *GameController::instance;
    if (game.currentLevel) game.currentLevel->ShowHint();
    // Set after WatchVideo has read it: the first reward reloads the level, a later one on the
    // same level keeps it as it is.
    self->watchedVideo = true;
    PlayHintSound();
    if (Bridge* bridge = Bridge::Instance()) bridge->SendEventShowHint(game.currentLevelID);
  });
}

void GamePlay::OnClickWatchHelpVideo() {
  if (!ScreenInPlay()) return;
  engine::Ref<GamePlay> self = this;
  WatchVideo([self] {
    GameController& game = *GameController::instance;
    if (game.currentLevel) game.currentLevel->DestroyAllTrap();
    TaskUtil::Delay(
        self.get(),
        [] {
          if (UIController* ui = UIController::instance.get(); ui && ui->helpObj)
            ui->helpObj->SetActive(false);
        },
        0.2f);
    self->watchedVideo = true;
    PlayHintSound();
    if (Bridge* bridge = Bridge::Instance()) bridge->SendEventShowHelp(game.currentLevelID);
  });
}

void GamePlay::OnClickSkipLevel() {
  if (!GameInPlay()) return;
  watchedVideo = false;
  GetEngine().GetTime().SetTimeScale(0);
  Bridge* bridge = Bridge::Instance();
  if (!bridge) return;
  engine::Ref<GamePlay> self = this;
  bridge->ShowRewardedAd([self] {
    GameController* game = GameController::instance.get();
    if (!self || !game) return;
    // Time must run again before the win sequence starts.
    self->GetEngine().GetTime().SetTimeScale(1);
    // The level is tidied before DoWin; if it is gone by now, the win still goes ahead.
    if (Level* level = game->currentLevel.get()) {
      level->HideHint();
      level->OnSkipLevel();
      level->DisableLines();
    }
    game->DoWin();
  });
}

void GamePlay::OnClickShopBnt() {
  if (!GameInPlay()) return;
  // Stops game time so the level does not play on behind the shop.
  GetEngine().GetTime().SetTimeScale(0);
  if (shopPopup) shopPopup->OnOpen();
}
