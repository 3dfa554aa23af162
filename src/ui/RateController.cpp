/*
 * Decides when to ask the player for a rating. CheckRateStatus compares the current level with the
 * milestones and with two stored preferences, whether the player has rated and the last level
 * asked at, and then opens the popup after a short delay.
 */
#include "ui/RateController.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/GameController.h"
#include "game/TaskUtil.h"
#include "ui/RatePopup.h"

engine::Ref<RateController> RateController::instance;

namespace {
engine::ComponentRegistration<RateController> registration("RateController");

constexpr float kShowDelay = 0.25f;

// The level numbers current right after winning levels 5, 15 and 50.
bool IsMilestone(int level) {
  return level == 6 || level == 16 || level == 51;
}
}  // namespace

void RateController::Describe(engine::FieldList<RateController>& f) {
  f.Field("ratePopup", &RateController::ratePopup);
}

void RateController::OnCreate() {
  instance = this;
}

bool RateController::HasRate() const {
  // A missing key reads as 0, so a new player counts as not having rated.
  return GetEngine().Prefs().GetInt(HasRateKey, 0) == 1;
}
void RateController::SetHasRate(bool value) {
  GetEngine().Prefs().SetInt(HasRateKey, value ? 1 : 0);
}
int RateController::RateLevel() const {
  return GetEngine().Prefs().GetInt(RateLevelKey, 0);
}
void RateController::SetRateLevel(int value) {
  GetEngine().Prefs().SetInt(RateLevelKey, value);
}

void RateController::CheckRateStatus() {
  GameController* game = GameController::instance.get();
  if (!game) return;
  int n = game->currentLevelID;
  // At level 16, n - 1 is 15: a stored 5 lets the popup through, a stored 15 means this milestone
  // has already asked.
  if (!IsMilestone(n) || RateLevel() >= n - 1 || HasRate()) return;
  ShowRatePopup();
  // Stored as soon as the popup is queued, whatever the player answers, so the next request waits
  // for a later milestone.
  SetRateLevel(n - 1);
}

void RateController::ShowRatePopup() {
  engine::Ref<RatePopup> popup = ratePopup;
  TaskUtil::Delay(
      this,
      [popup] {
        if (popup) popup->OnOpen();
      },
      kShowDelay);
}
