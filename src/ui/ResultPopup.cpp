/*
 * Supplies the shared opening, closing and navigation steps of a level's result screen. A popup
 * opens by calling PrepareOpening, which hides the parts and saves a scale in v, then the delayed
 * steps that fade in the body and grow the buttons; CloseShared undoes this and restores v. The
 * two fade methods and ContinueToNextLevel hand over to the next screen through UIController and
 * GameController.
 */
#include "ui/ResultPopup.h"

#include <array>

#include "audio/SoundManager.h"
#include "crossads/CrossAdsEvent.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "game/TaskUtil.h"
#include "services/AdsManager.h"
#include "ui/CameraViewportHandle.h"
#include "ui/GamePlay.h"
#include "ui/ListLevel.h"
#include "ui/RateController.h"
#include "ui/UIController.h"

namespace {
constexpr float kRevealDelay = 0.5f;
constexpr float kButtonGrowTime = 0.25f;
constexpr float kFirstButtonDelay = 0.5f;
constexpr float kFadeInTime = 0.5f;
// Next after the last level plays on from a random level at least this far in.
constexpr int kReplayFromLevel = 30;

void SetScale(const engine::Ref<engine::GameObject>& object, float s) {
  if (object) object->GetTransform().SetLocalScale({s, s, s});
}

using Buttons = std::array<engine::Ref<engine::GameObject>, 3>;

// Grows the buttons from `index` on, each after the one before has finished.
void Grow(Buttons buttons, size_t index, engine::Ref<CrossAdsEvent> crossAds) {
  // Past the last button the chain ends and the promotion panel shows. With all three present,
  // counted from PopButtonsAfterDelay: 0.5 s wait, 0.5 s first delay, then three growths of 0.25
  // s, so the panel comes at about 1.75 s.
  if (index == buttons.size()) {
    if (crossAds) crossAds->ShowCrossAds();
    return;
  }
  engine::GameObject* button = buttons[index].get();
  // A missing button is skipped without breaking the chain. The extra first delay belongs to index
  // 0, so it is lost if that slot is empty.
  if (!button) return Grow(buttons, index + 1, crossAds);
  engine::tween::Scale(button->GetTransform(), 1.0f, kButtonGrowTime)
      .SetDelay(index == 0 ? kFirstButtonDelay : 0.0f)
      .SetTarget(button->GetTransform())
      .OnComplete([buttons, index, crossAds] { Grow(buttons, index + 1, crossAds); });
}

// Starts from the group's current alpha, which PrepareOpening has set to 0. Both lambdas test the
// reference because the group may go before the tween ends.
void FadeIn(engine::CanvasGroup& container) {
  engine::Ref<engine::CanvasGroup> group = &container;
  engine::tween::Fade([group] { return group ? group->alpha : 0.0f; },
                      [group](float a) {
                        if (group) group->alpha = a;
                      },
                      1.0f, kFadeInTime)
      .SetTarget(container);
}
}  // namespace

void ResultPopup::OnFirstFrame() {
  if (!nativeAd) return;
  nativeAd->AddPaidListener([](const outside::AdValue& value) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ImmersiveAdsHandleAdPaidEvent(value);
  });
}

void ResultPopup::PrepareOpening() {
  if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay)
    ui->gamePlay->watchedVideo = false;
  if (container) container->alpha = 0;
  for (auto* button : {&buttonNext, &buttonSelectLv, &buttonReplay}) SetScale(*button, 0);
  // Must be read before anything rescales levelPlay, because CloseShared writes v back. Preparing
  // twice without closing would save whatever scale it has at that moment.
  if (levelPlay) v = levelPlay->GetTransform().LocalScale();
  if (crossAds) crossAds->GetTransform().SetLocalScale({0, 0, 0});
  Owner().SetActive(true);
}

void ResultPopup::RevealAfterDelay(engine::Vector3 target) {
  // The fallback to this popup keeps the reveal working when no rate controller exists. The lambda
  // captures the container and target rather than the popup, so it does not depend on the popup
  // itself.
  engine::Component* host = RateController::instance.get();
  if (!host) host = this;
  engine::Ref<engine::CanvasGroup> group = container;
  TaskUtil::Delay(
      host,
      [group, target] {
        if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay)
          ui->gamePlay->OnClose();
        if (group) FadeIn(*group);
        if (CameraViewportHandle* camera = CameraViewportHandle::instance.get())
          camera->ZoomAndMove(target);
      },
      kRevealDelay);
}

void ResultPopup::PopButtonsAfterDelay() {
  // The array order is the order in which the buttons appear.
  Buttons buttons{buttonReplay, buttonSelectLv, buttonNext};
  engine::Ref<CrossAdsEvent> panel = crossAds;
  TaskUtil::Delay(
      this, [buttons, panel] { Grow(buttons, 0, panel); }, kRevealDelay);
}

void ResultPopup::FetchNativeAd() {
  if (!nativeAd) return;
  nativeAd->FetchAd();
  if (nativeAd->IsLoaded()) nativeAd->DisableAd(false);
}

void ResultPopup::CloseShared() {
  if (crossAds) crossAds->HideCrossAds();
  if (container) container->alpha = 0;
  for (auto* button : {&buttonNext, &buttonSelectLv, &buttonReplay}) SetScale(*button, 0);
  // Undoes both the scale and the position, so the next PrepareOpening saves the original scale
  // again.
  if (levelPlay) {
    levelPlay->GetTransform().SetLocalScale(v);
    levelPlay->GetTransform().SetLocalPosition({0, 0, 0});
  }
  if (UIController* ui = UIController::instance.get(); ui && ui->captureCanvasObj)
    ui->captureCanvasObj->SetActive(false);
  if (nativeAd) nativeAd->DisableAd(true);
  Owner().SetActive(false);
}

void ResultPopup::ContinueToNextLevel(bool unlockedByAds) {
  GameController* game = GameController::instance.get();
  if (!game) return;
  int total = SectionSettings::TotalLevel();
  // The random draw needs more than 30 levels, otherwise the range would be empty. With 50 levels
  // it starts at 30 and is bounded by 50. A level unlocked by an ad skips the draw and goes
  // straight to NextLevel.
  if (!unlockedByAds && checkoutSelect && total > kReplayFromLevel) {
    game->currentLevelID = GetEngine().GetRandom().Range(kReplayFromLevel, total);
    SectionSettings::SetCurrentLevel(game->currentLevelID);
  }
  // Runs after the draw, so that a replaced currentLevelID is already in place when the level
  // loads.
  game->NextLevel();
  if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay) ui->gamePlay->OnOpen();
}

// Expects UIController::instance to be set. The callback runs once the screen is covered, or at
// once when there is no fade image, so the level's removal and the switch to the list are hidden
// by the cover. OnClose is virtual, so the win or lose popup's own closing runs.
void ResultPopup::FadeToLevelSelect() {
  engine::Ref<ResultPopup> self = this;
  UIController::instance->StartFadeScreen([self] {
    UIController* ui = UIController::instance.get();
    if (ui && ui->hintObj) ui->hintObj->SetActive(true);
    if (ui && ui->helpObj) ui->helpObj->SetActive(true);
    if (GameController* game = GameController::instance.get()) game->DestroyLevel();
    if (SoundManager* sound = SoundManager::instance.get())
      sound->PlayBackgroundSound(sound->listMusicSelectLevel);
    if (self) self->OnClose();
    if (ui && ui->listLevel) ui->listLevel->OnOpen(false, false);
  });
}

void ResultPopup::FadeToMainMenu() {
  engine::Ref<ResultPopup> self = this;
  UIController::instance->StartFadeScreen([self] {
    if (UIController* ui = UIController::instance.get()) ui->BackToMain();
    if (SoundManager* sound = SoundManager::instance.get())
      sound->PlayBackgroundSound(sound->listMusicMainMenu);
    if (self) self->OnClose();
  });
}
