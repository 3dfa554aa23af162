/*
 * Slides in an offer of hint, help or skip after repeated losses on a level, and passes the choice
 * on to the in-game panel. ShouldOffer decides from the stored loss count, OnOpen and OnClose run
 * the slides, and the button handlers call GamePlay and then close. opening_ covers the slide in,
 * and isShowing holds from its end until the slide out is done.
 */
#include "ui/HighlightHintPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweening.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<HighlightHintPopup> registration("HighlightHintPopup");

constexpr float kSlideTime = 1.0f;
constexpr int kFirstOfferedLevel = 5;
constexpr int kLossesBeforeOffer = 2;
constexpr int kLossesBeforeOfferAfterRefusal = 4;

void ShowBottomButtons(bool shown) {
  UIController* ui = UIController::instance.get();
  if (ui && ui->gamePlay && ui->gamePlay->bottomBtns) ui->gamePlay->bottomBtns->SetActive(shown);
}

GamePlay* Hud() {
  UIController* ui = UIController::instance.get();
  return ui ? ui->gamePlay.get() : nullptr;
}
}  // namespace

void HighlightHintPopup::Describe(engine::FieldList<HighlightHintPopup>& f) {
  f.Field("container", &HighlightHintPopup::container)
      .Field("doNotShowAgain", &HighlightHintPopup::doNotShowAgain)
      .Field("helpBtn", &HighlightHintPopup::helpBtn)
      .Field("hintBtn", &HighlightHintPopup::hintBtn)
      .Field("skipBtn", &HighlightHintPopup::skipBtn)
      .Method("OnDoNotShowAgainClicked", &HighlightHintPopup::OnDoNotShowAgainClicked)
      .Method("OnClickWatchHintVideo", &HighlightHintPopup::OnClickWatchHintVideo)
      .Method("OnClickWatchHelpVideo", &HighlightHintPopup::OnClickWatchHelpVideo)
      .Method("OnClickSkipLevel", &HighlightHintPopup::OnClickSkipLevel);
}

// The stored losses count for one level, so another level gets no offer. On level 7, two losses
// are enough, or four after a refusal; level 4 never gets one.
bool HighlightHintPopup::ShouldOffer(int level) {
  if (level < kFirstOfferedLevel || SectionSettings::LoseAtLvX() != level) return false;
  int losses = SectionSettings::CountLoseAtLvX();
  return SectionSettings::IsDoNotShowAgain() ? losses >= kLossesBeforeOfferAfterRefusal
                                             : losses >= kLossesBeforeOffer;
}

void HighlightHintPopup::SetButtonsInteractable(bool value) {
  for (auto* button : {&helpBtn, &hintBtn, &skipBtn})
    if (*button) (*button)->SetInteractable(value);
}

void HighlightHintPopup::OnOpen() {
  // Also protects startY: a second call in mid-slide would record a passing position as the
  // resting one.
  if (isShowing || opening_) return;
  SetButtonsInteractable(false);
  startY = container ? container->LocalPosition().y : 0.0f;
  // A refusal lasts until the next opening, which clears it; the lower loss limit then applies
  // again.
  SectionSettings::SetIsDoNotShowAgain(false);
  ShowBottomButtons(false);
  Owner().SetActive(true);
  PlayEvents::Popup("hint_offer", "open");
  if (!container) return;
  opening_ = true;
  engine::Ref<HighlightHintPopup> self = this;
  engine::tween::LocalMoveY(*container, 0, kSlideTime)
      .SetEase(engine::Ease::OutCubic)
      .SetTarget(*container)
      .OnComplete([self] {
        if (!self) return;
        // From here the buttons work and OnClose is obeyed; a close asked for during the slide in
        // is dropped.
        self->opening_ = false;
        self->isShowing = true;
        self->SetButtonsInteractable(true);
      });
}

void HighlightHintPopup::OnClose() {
  // Harmless to call when the offer is not up, as GamePlay::OnClose does whenever the panel
  // closes.
  if (!isShowing || !container) return;
  engine::Ref<HighlightHintPopup> self = this;
  engine::tween::LocalMoveY(*container, startY, kSlideTime)
      .SetEase(engine::Ease::OutCubic)
      .SetTarget(*container)
      .OnComplete([self] {
        // Comes before the self test because it needs only the UI controller, so the bottom
        // buttons return even if this popup is gone.
        ShowBottomButtons(true);
        if (!self) return;
        self->isShowing = false;
        self->Owner().SetActive(false);
        PlayEvents::Popup("hint_offer", "close");
      });
}

void HighlightHintPopup::OnDoNotShowAgainClicked() {
  SectionSettings::SetIsDoNotShowAgain(true);
  OnClose();
}

void HighlightHintPopup::OnClickWatchHintVideo() {
  // Drops clicks that arrive before the slide in has ended. GamePlay then makes its own check that
  // a level is in play, and the offer closes whatever the outcome.
  if (!isShowing) return;
  if (GamePlay* hud = Hud()) hud->OnClickWatchHintVideo();
  OnClose();
}

void HighlightHintPopup::OnClickWatchHelpVideo() {
  if (!isShowing) return;
  if (GamePlay* hud = Hud()) hud->OnClickWatchHelpVideo();
  OnClose();
}

void HighlightHintPopup::OnClickSkipLevel() {
  if (!isShowing) return;
  if (GamePlay* hud = Hud()) hud->OnClickSkipLevel();
  OnClose();
}
