/*
 * Runs the popup that follows a win: opening it fades the music, plays the win sound and starts a
 * chain of short delayed steps for fireworks, buttons, the reward offer and the rating check.
 * OnOpen() copies the level number into currentLevel before NextLevelData() moves the game on, and
 * the next and replay buttons work from that copy. Code that runs later, after a delay, a fade or
 * an ad, looks its controllers up again and tests them before use. unlockItem links the reward
 * button to the ad callback, so one opening pays out through a click that comes before the flag is
 * set.
 */
#include "ui/WinPopup.h"

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "game/TaskUtil.h"
#include "services/Bridge.h"
#include "shop/ItemInShop.h"
#include "shop/ItemPreview.h"
#include "ui/GamePlay.h"
#include "ui/ListLevel.h"
#include "ui/RateController.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<WinPopup> registration("WinPopup");

// Counted from OnOpen(), the fireworks are set to "off" at 0.1 s, to "begin" at 1.0 s and to the
// looping "idle" at 1.0 + 0.767 = 1.767 s.
constexpr float kFireworksOffDelay = 0.1f;
constexpr float kCelebrateDelay = 1.0f;
constexpr float kFireworksBeginLength = 0.767f;
constexpr float kRateCheckDelay = 0.25f;
constexpr float kShareDelay = 0.05f;
constexpr float kRewardPreviewDelay = 0.02f;

// Does nothing when there is no bridge. OnClickRePlay() does not use this helper, because it
// already holds the bridge for its level event.
void ShowInterstitial() {
  if (Bridge* bridge = Bridge::Instance()) bridge->ShowInterstitialAd(false);
}
}  // namespace

// tittleRandoms and unlockItem are not listed here, so their starting values are those in the
// header.
void WinPopup::Describe(engine::FieldList<WinPopup>& f) {
  DescribeShared(f);
  f.Field("buttonReward", &WinPopup::buttonReward)
      .Field("fireworks", &WinPopup::fireworks)
      .Field("adsObj", &WinPopup::adsObj)
      .Field("tickObj", &WinPopup::tickObj)
      .Field("fx", &WinPopup::fx)
      .Field("lineAttachmentSources", &WinPopup::lineAttachmentSources)
      .Field("hatAttachmentSources", &WinPopup::hatAttachmentSources)
      .Field("skinAttachmentSources", &WinPopup::skinAttachmentSources)
      .Method("OnClickSelectLevel", &WinPopup::OnClickSelectLevel)
      .Method("OnClickNextLevel", &WinPopup::OnClickNextLevel)
      .Method("OnClickRePlay", &WinPopup::OnClickRePlay)
      .Method("OnClickBackToMainMenu", &WinPopup::OnClickBackToMainMenu)
      .Method("OnClickButtonShare", &WinPopup::OnClickButtonShare)
      .Method("OnClickRewardBtn", &WinPopup::OnClickRewardBtn);
}

// Plays the animation on track 0 of each firework, skipping empty slots in the list.
void WinPopup::SetFireworks(const char* animation, bool loop) {
  for (const auto& firework : fireworks)
    if (firework) firework->GetAnimationState().SetAnimation(0, animation, loop);
}

void WinPopup::OnOpen() {
  PrepareOpening();
  unlockItem = false;
  PlayEvents::Popup("win", "open");
  TaskUtil::Delay(
      this, [this] { SetFireworks("off", false); }, kFireworksOffDelay);
  ShowRewardOffer();

  GameController* game = GameController::instance.get();
  // Has to be worked out before NextLevelData() below, while currentLevelID is still the level
  // just won.
  checkoutSelect = game && game->currentLevelID == SectionSettings::TotalLevel();
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->StartFadeOutBGM();
    sound->PlayWin();
  }
  // The reveal is aimed at the level's winPos raised by WinOffsetY, or at the origin when there is
  // no level or it has no winPos.
  engine::Vector3 target{0, 0, 0};
  if (game && game->currentLevel && game->currentLevel->winPos)
    target = game->currentLevel->winPos->Position() + engine::Vector3{0, game->WinOffsetY, 0};
  RevealAfterDelay(target);
  PopButtonsAfterDelay();
  TaskUtil::Delay(
      this,
      [this] {
        SetFireworks("begin", false);
        // fx serves as the way to its owner object: the particles played are those found from that
        // owner, not just fx itself.
        if (fx)
          for (auto* burst : fx->Owner().GetComponentsInChildren<engine::UiParticles>())
            burst->Play();
        if (SoundManager* sound = SoundManager::instance.get())
          sound->PlayAudioClip(sound->celebrate);
        TaskUtil::Delay(
            this, [this] { SetFireworks("idle", true); }, kFireworksBeginLength);
      },
      kCelebrateDelay);
  // The upper bound passed is the array size, 5, so the indexing counts on Range leaving that
  // bound out.
  if (tittleText)
    tittleText->text =
        tittleRandoms[GetEngine().GetRandom().Range(0, static_cast<int>(tittleRandoms.size()))];
  // Tied to the rate controller instead of this popup, and the instance is looked up again once
  // the 0.25 s have passed.
  if (RateController* rate = RateController::instance.get())
    TaskUtil::Delay(
        rate,
        [] {
          if (RateController::instance) RateController::instance->CheckRateStatus();
        },
        kRateCheckDelay);
  if (game) {
    // Saved first, since NextLevelData() moves the game's own level number on and replay still
    // needs the level that was won.
    currentLevel = game->currentLevelID;
    game->NextLevelData();
  }
  FetchNativeAd();
}

// Picks the item to offer, hides the button, and brings it back a moment later with the item's
// preview. With no item to offer, the button stays hidden.
void WinPopup::ShowRewardOffer() {
  UIController* ui = UIController::instance.get();
  if (ui) ui->SetUpNewUnlockItem();
  if (buttonReward) buttonReward->Owner().SetActive(false);
  if (!ui || !ui->currentItem) return;
  TaskUtil::Delay(
      this,
      [this] {
        // The item can change or go during the delay, so nothing tested before it is relied on
        // here.
        UIController* ui = UIController::instance.get();
        if (!ui || !ui->currentItem || !buttonReward) return;
        buttonReward->Owner().SetActive(true);
        ShowItemPreview(buttonReward->GetSkeleton(), *ui->currentItem,
                        {"item", "hat", "skin", lineAttachmentSources, hatAttachmentSources,
                         skinAttachmentSources});
        if (adsObj) adsObj->SetActive(true);
        if (tickObj) tickObj->SetActive(false);
      },
      kRewardPreviewDelay);
}

void WinPopup::OnClickRewardBtn() {
  // The flag is set in the ad callback, not by the click, so an ad that gives no reward leaves the
  // button working.
  if (unlockItem) return;
  SoundManager* sound = SoundManager::instance.get();
  if (sound) sound->PlayAudioClip(sound->btnGetReward);
  Bridge* bridge = Bridge::Instance();
  if (!bridge) return;
  bridge->SendEventToAnalytics("Item_Reward_Win");
  // The callback can outlive this call, so it holds a Ref and tests it before touching the popup.
  engine::Ref<WinPopup> self = this;
  bridge->ShowRewardedAd([self] {
    UIController* ui = UIController::instance.get();
    if (!self || !ui || !ui->currentItem) return;
    // Buying comes before SetUpNewUnlockItem(), which may put another item in currentItem; the
    // other way round, the wrong item could be bought.
    ui->currentItem->BuyThisItem();
    ui->SetUpNewUnlockItem();
    if (self->tickObj) self->tickObj->SetActive(true);
    if (self->adsObj) self->adsObj->SetActive(false);
    self->unlockItem = true;
  });
}

void WinPopup::OnClose() {
  CloseShared();
  PlayEvents::Popup("win", "close");
}

void WinPopup::OnClickSelectLevel() {
  FadeToLevelSelect();
  ShowInterstitial();
}

void WinPopup::OnClickNextLevel() {
  GameController* game = GameController::instance.get();
  // currentLevel counts from 1 and levels from 0: level 5 reads levels[4] below. Zero or a number
  // past the end is ignored.
  if (!game || currentLevel < 1 || currentLevel > static_cast<int>(game->levels.size())) return;
  // Read now and handed to the fade callback by value, so what happens during the fade cannot
  // alter the choice.
  bool unlockedByAds = game->levels[currentLevel - 1].State() == LevelState::UnlockByAds;
  engine::Ref<WinPopup> self = this;
  UIController::instance->StartFadeScreen([self, unlockedByAds] {
    if (!self) return;
    self->OnClose();
    self->ContinueToNextLevel(unlockedByAds);
  });
  ShowInterstitial();
}

void WinPopup::OnClickRePlay() {
  engine::Ref<WinPopup> self = this;
  UIController::instance->StartFadeScreen([self] {
    if (!self) return;
    self->OnClose();
    GameController* game = GameController::instance.get();
    // Loads the saved number, because the game's current level has already moved on.
    if (game) game->LoadLevel(self->currentLevel);
    if (Bridge* bridge = Bridge::Instance()) {
      bridge->SendEventLoadLevel(self->currentLevel);
      bridge->ShowInterstitialAd(false);
    }
    if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay) ui->gamePlay->OnOpen();
  });
}

void WinPopup::OnClickBackToMainMenu() {
  FadeToMainMenu();
  ShowInterstitial();
}

void WinPopup::OnClickButtonShare() {
  if (UIController* ui = UIController::instance.get(); ui && ui->captureCanvasObj)
    ui->captureCanvasObj->SetActive(true);
  // The capture waits 0.05 s so that the canvas switched on above is active by then.
  TaskUtil::Delay(
      this,
      [] {
        if (GameController* game = GameController::instance.get()) game->CapturePose2WhenWin();
      },
      kShareDelay);
}
