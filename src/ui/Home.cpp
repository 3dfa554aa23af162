/*
 * Plays the main menu logo and switches the home ad along with the panel. Showing the panel starts
 * the opening animation and turns the ad on if one is loaded; hiding it turns the ad off. The
 * logo's loop follows from a delayed task.
 */
#include "ui/Home.h"

#include "game/TaskUtil.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<Home> registration("Home");

// How long the logo's opening animation plays before it settles into its loop.
constexpr float kBeginLength = 10.667f;

void PlayOnTrack0(engine::SkeletonGraphic& logo, const std::string& animation, bool loop) {
  if (auto entry = logo.GetAnimationState().SetAnimation(0, animation, loop))
    entry->SetTrackTime(0);
}
}  // namespace

void Home::Describe(engine::FieldList<Home>& f) {
  f.Field("logo", &Home::logo)
      .Field("animBegin", &Home::animBegin)
      .Field("animIdle", &Home::animIdle);
}

void Home::OnShow() {
  PlayLogoAnim();
  UIController* ui = UIController::instance.get();
  if (ui && ui->nativeAdHome && ui->nativeAdHome->IsLoaded()) ui->nativeAdHome->DisableAd(false);
}

void Home::OnHide() {
  UIController* ui = UIController::instance.get();
  if (ui && ui->nativeAdHome) ui->nativeAdHome->DisableAd(true);
}

void Home::PlayLogoAnim() {
  if (!logo) return;
  PlayOnTrack0(*logo, animBegin, false);
  engine::Ref<engine::SkeletonGraphic> target = logo;
  // The change to the loop is timed, not driven by the animation's end, so kBeginLength has to fit
  // the clip. The logo is tested again because it may be gone by then.
  TaskUtil::Delay(
      this,
      [this, target] {
        if (target) PlayOnTrack0(*target, animIdle, true);
      },
      kBeginLength);
}
