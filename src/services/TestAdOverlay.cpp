/*
 * Puts one full-screen test ad at a time over the game and keeps a banner strip up to date beside
 * it. Show refuses a second card or passes the first to Start, which fills current_, mutes the
 * audio and runs OnUpdate once. From then on, OnUpdate adds unscaled time to elapsed_, and that
 * clock decides the countdown, the reward and when closing is allowed. Both the close button and a
 * headless run end in Close, which empties current_ and tells the caller. Banners take a separate
 * path: they sit in banners_ by id, and changing one picks again which to show.
 */
#include "services/TestAdOverlay.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "ui/BackKey.h"

namespace {
engine::ComponentRegistration<TestAdOverlay> registration("TestAdOverlay");

constexpr const char* kTemplate = "UI/Ads/TestAdOverlay";
}  // namespace

void TestAdOverlay::Describe(engine::FieldList<TestAdOverlay>& f) {
  f.Field("cover", &TestAdOverlay::cover)
      .Field("formatText", &TestAdOverlay::formatText)
      .Field("countdownText", &TestAdOverlay::countdownText)
      .Field("noteText", &TestAdOverlay::noteText)
      .Field("closeLabel", &TestAdOverlay::closeLabel)
      .Field("closeButton", &TestAdOverlay::closeButton)
      .Field("banner", &TestAdOverlay::banner)
      .Field("bannerLabel", &TestAdOverlay::bannerLabel)
      .Method("OnClickClose", &TestAdOverlay::OnClickClose);
}

// The overlay in the scene is reused and the template is loaded only when there is none. The
// result is null when the template is missing or yields no overlay, so callers must check it.
TestAdOverlay* TestAdOverlay::Find(engine::Engine& engine) {
  if (auto* overlay = engine.FindObjectOfType<TestAdOverlay>(true)) return overlay;
  auto source = engine.GetResources().Load<engine::Template>(kTemplate);
  if (!source) return nullptr;
  auto* overlay = engine::Instantiate<TestAdOverlay>(*source);
  // The card in progress and the banner list are members of this object, so they last only as long
  // as it does.
  if (overlay) engine.KeepAcrossScenes(&overlay->Owner());
  return overlay;
}

// Only looks for an overlay and, unlike Find, never makes one; with no overlay the answer is
// false.
bool TestAdOverlay::Showing(const engine::Engine& engine) {
  auto* overlay = engine.FindObjectOfType<TestAdOverlay>(true);
  return overlay && overlay->current_.has_value();
}

void TestAdOverlay::OnCreate() {
  // The back key does nothing while a card covers the game.
  if (auto* back = GetEngine().FindObjectOfType<BackKey>(true); back && cover)
    back->blockers.push_back(cover);
}

void TestAdOverlay::Show(const outside::TestAd& ad, outside::TestAdAnswers answers) {
  // Queued, it would follow the one showing at once: an interstitial asked
  // for while a rewarded ad pays would greet the player as it closes.
  if (current_) {
    // The refusal is answered before Show returns, and the card on screen keeps its clock and its
    // answers.
    if (answers.failed) answers.failed("Another ad is showing");
    return;
  }
  Start({ad, std::move(answers)});
}

void TestAdOverlay::Start(Pending next) {
  current_ = std::move(next);
  elapsed_ = 0;
  rewardGiven_ = false;
  if (formatText) formatText->text = current_->ad.format;
  if (noteText)
    noteText->text = current_->ad.rewarded ? "Watch to the end to earn the reward"
                                           : "Thanks for playing Ferrowick";
  if (cover) cover->SetActive(true);
  GetEngine().Service<engine::Audio>().SetMuted(true);
  // Fills the countdown and the close button for the new ad now, so that the card doesn't open
  // with the last ad's texts.
  OnUpdate();
  if (current_->answers.shown) current_->answers.shown();
}

void TestAdOverlay::OnUpdate() {
  if (!current_) return;
  const outside::TestAd& ad = current_->ad;
  elapsed_ += GetEngine().GetTime().UnscaledDeltaTime();
  // rewardGiven_ keeps the answer to one call per card, as the time condition stays true on later
  // frames. An ad marked closeBeforeReward doesn't get here however long it shows.
  if (ad.rewarded && !rewardGiven_ && elapsed_ >= ad.seconds && !ad.closeBeforeReward) {
    rewardGiven_ = true;
    if (current_->answers.rewarded) current_->answers.rewarded();
  }
  // Rounded up for display: with 5 seconds and 1.2 elapsed, 3.8 are left and the text says 4, so 0
  // is not shown as a number.
  float left = std::max(0.0f, ad.seconds - elapsed_);
  if (countdownText)
    countdownText->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left)))
                                   : (ad.rewarded ? "Reward earned!" : "Done");
  bool closable = elapsed_ >= ad.closableAfter;
  if (closeButton) closeButton->SetInteractable(closable);
  if (closeLabel)
    closeLabel->text =
        closable ? "Close"
                 : "Close in " +
                       std::to_string(static_cast<int>(std::ceil(ad.closableAfter - elapsed_)));
  // Without a player to click, time closes the card: a 10 second ad ends at 10, or at 5 when it is
  // to close before the reward. The reward step above runs first, so a rewarded ad has answered by
  // then.
  if (GetEngine().Headless() && elapsed_ >= (ad.closeBeforeReward ? ad.seconds / 2 : ad.seconds))
    Close();
}

void TestAdOverlay::OnClickClose() {
  // Checks the same limit that makes the button interactable, so an early call has no effect.
  if (current_ && elapsed_ >= current_->ad.closableAfter) Close();
}

void TestAdOverlay::Close() {
  if (!current_) return;
  // The answer is moved out because reset() destroys it with the rest of current_. It is called
  // last: a Show made from inside it finds no card in the way, and the mute that Start sets is not
  // undone by the unmute here.
  auto closed = std::move(current_->answers.closed);
  current_.reset();
  if (cover) cover->SetActive(false);
  GetEngine().Service<engine::Audio>().SetMuted(false);
  if (closed) closed();
}

void TestAdOverlay::SetBanner(int id, const std::string& label, bool visible) {
  // A known id has its label and visibility replaced; a hidden banner stays in the map and can
  // return.
  banners_[id] = {label, visible};
  ShowNewestBanner();
}

void TestAdOverlay::RemoveBanner(int id) {
  banners_.erase(id);
  ShowNewestBanner();
}

void TestAdOverlay::ShowNewestBanner() {
  // Walks the ids from the highest down and stops at the first visible one. With 1 visible and 2
  // hidden, banner 1 shows; with none visible, the strip is switched off.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    if (!it->second.visible) continue;
    if (bannerLabel) bannerLabel->text = it->second.label;
    if (banner) banner->SetActive(true);
    return;
  }
  if (banner) banner->SetActive(false);
}
