/*
 * Runs the star prompt from opening to closing. OnOpen resets the stars and buttons, activates the
 * popup, dims the background through UIController and disables the win popup's native ad; OnClose
 * reverses this. In between, OnStarClicked either reveals the rate button or schedules OnClose,
 * and OnRateButtonClick records the rating with RateController before closing. Scale zero is how
 * the body and buttons are hidden, so each opening has to grow them back.
 */
#include "ui/RatePopup.h"

#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "game/PlayEvents.h"
#include "game/TaskUtil.h"
#include "services/Bridge.h"
#include "ui/RateController.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

namespace {
engine::ComponentRegistration<RatePopup> registration("RatePopup");

// Gives null when the controller, its win popup or that popup's ad is missing, so callers test one
// pointer.
NativeAdHolder* WinPopupAd() {
  UIController* ui = UIController::instance.get();
  return ui && ui->winPopup ? ui->winPopup->nativeAd.get() : nullptr;
}

constexpr float kOpenTime = 0.5f;
constexpr float kCloseButtonDelay = 1.0f;
constexpr float kButtonTime = 0.25f;
constexpr float kRateButtonScale = 1.25f;
constexpr float kLowRatingCloseDelay = 0.3f;

void SetScale(const engine::Ref<engine::GameObject>& object, float s) {
  if (object) object->GetTransform().SetLocalScale({s, s, s});
}
}  // namespace

void RatePopup::Describe(engine::FieldList<RatePopup>& f) {
  f.Field("container", &RatePopup::container)
      .Field("btnX", &RatePopup::btnX)
      .Field("btnRate", &RatePopup::btnRate)
      .Field("starButtons", &RatePopup::starButtons)
      .Field("starOn", &RatePopup::starOn)
      .Field("starOff", &RatePopup::starOff)
      .Method("OnOpen", &RatePopup::OnOpen)
      .Method("OnClose", &RatePopup::OnClose)
      .Method("OnRateButtonClick", &RatePopup::OnRateButtonClick);
}

// Wires the stars here because Button's click carries no argument: each listener captures the
// image it belongs to. Empty slots and stars without a Button are skipped.
void RatePopup::OnFirstFrame() {
  engine::Ref<RatePopup> self = this;
  for (const auto& star : starButtons) {
    if (!star) continue;
    auto* button = star->GetComponent<engine::Button>();
    if (!button) continue;
    engine::Ref<engine::UiImage> image = star;
    button->onClick.AddListener([self, image] {
      if (self && image) self->OnStarClicked(image.get());
    });
  }
}

// Does not touch the container, whose zero scale is left behind by OnClose.
void RatePopup::SetUp() {
  for (const auto& star : starButtons)
    if (star) star->sprite = starOff;
  SetScale(btnX, 0);
  SetScale(btnRate, 0);
}

void RatePopup::OnOpen() {
  SetUp();
  Owner().SetActive(true);
  PlayEvents::Popup("rate", "open");
  if (container)
    engine::tween::Scale(container->GetTransform(), 1.0f, kOpenTime)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(container->GetTransform());
  // The close button appears one second after opening, later than the 0.5 s body animation. The
  // lambda holds its own reference and tests it, since the object may be gone by then.
  engine::Ref<engine::GameObject> close = btnX;
  TaskUtil::Delay(
      this,
      [close] {
        if (close)
          engine::tween::Scale(close->GetTransform(), 1.0f, kButtonTime)
              .SetTarget(close->GetTransform());
      },
      kCloseButtonDelay);
  if (UIController* ui = UIController::instance.get()) ui->FadeInPanel();
  if (NativeAdHolder* ad = WinPopupAd()) ad->DisableAd(true);
}

void RatePopup::OnStarClicked(engine::UiImage* star) {
  for (const auto& s : starButtons)
    if (s) s->sprite = starOff;
  size_t clicked = starButtons.size();
  // Lights stars from the first up to the clicked one. Clicking the third stops at index 2 with
  // three lit, which is below 3 and closes the popup after 0.3 s; clicking the fourth gives index
  // 3 and grows the rate button to 1.25.
  for (size_t i = 0; i < starButtons.size(); ++i) {
    if (starButtons[i]) starButtons[i]->sprite = starOn;
    if (starButtons[i].get() == star) {
      clicked = i;
      break;
    }
  }
  if (clicked == starButtons.size()) return;  // not one of ours
  if (clicked >= 3) {
    if (btnRate)
      engine::tween::Scale(btnRate->GetTransform(), kRateButtonScale, kButtonTime)
          .SetTarget(btnRate->GetTransform());
    return;
  }
  engine::Ref<RatePopup> self = this;
  TaskUtil::Delay(
      this,
      [self] {
        if (self) self->OnClose();
      },
      kLowRatingCloseDelay);
}

void RatePopup::OnRateButtonClick() {
  if (RateController* rate = RateController::instance.get()) rate->SetHasRate(true);
  if (Bridge* bridge = Bridge::Instance()) bridge->OpenRate();
  OnClose();
}

void RatePopup::OnClose() {
  if (UIController* ui = UIController::instance.get()) ui->FadeOutPanel();
  SetScale(btnX, 0);
  SetScale(btnRate, 0);
  SetScale(container, 0);
  Owner().SetActive(false);
  // The ad was disabled on opening and comes back only if it has finished loading.
  if (NativeAdHolder* ad = WinPopupAd(); ad && ad->IsLoaded()) ad->DisableAd(false);
  PlayEvents::Popup("rate", "close");
}
