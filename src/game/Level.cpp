/*
 * Runs one level from its frozen start to its win or loss. OnFirstFrame dresses the hero, lists
 * the colliders and schedules the first freeze; OnUpdate then turns the mouse into a press, a drag
 * and a release, and the release builds a line and lets time run. Hints, strokes and the start all
 * stop time through FreezeTime, and isSlowing records that it is stopped. Win and Lose set a flag
 * that makes IsBlocked shut out further strokes, then hand over to a delayed callback or, after
 * repeated losses, to IgnoreThisLevel.
 */
#include "game/Level.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "audio/LevelSound.h"
#include "audio/SoundManager.h"
#include "character/Charactor.h"
#include "character/RandomAvatar.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/resources/Instantiate.h"
#include "game/GameController.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "game/TaskUtil.h"
#include "hints/Hint.h"
#include "level_objects/ArrowManager.h"
#include "level_objects/Target.h"
#include "level_objects/TargetOfArrow.h"
#include "lines/InputManager.h"
#include "lines/InputUtil.h"
#include "lines/Line.h"
#include "lines/LineDrawer.h"
#include "shop/ItemShopManager.h"
#include "shop/ShopPopup.h"
#include "shop/UnlockItemPopUp.h"
#include "ui/CameraViewportHandle.h"
#include "ui/GamePlay.h"
#include "ui/HighlightHintPopup.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<Level> registration("Level");

// A stroke has a length when its ends differ by more than rounding.
constexpr float kSameSpot = 1e-10f;
constexpr float kShortestStroke = 1.0f;
constexpr int kGiveUpLosses = 5;  // losses in a row that pass the level
constexpr float kHintOfferDelay = 0.5f;
constexpr float kUnlockPopupDelay = 0.5f;

// Null when the UI, its play screen or the popup is absent, so callers test the result before
// using it.
HighlightHintPopup* HintOffer() {
  UIController* ui = UIController::instance.get();
  return ui && ui->gamePlay ? ui->gamePlay->highlightHintPopup.get() : nullptr;
}

void SetAllShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects)
    if (object) object->SetActive(shown);
}

// Takes a pointer to the clip's member, not the clip, so that the manager is only read after the
// null check here.
void PlaySound(const SoundManager::Clip SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayAudioClip(sound->*clip);
}

void ShowUnlockButton(bool shown) {
  UIController* ui = UIController::instance.get();
  if (ui && ui->btnUnlockItem) ui->btnUnlockItem->Owner().SetActive(shown);
}

// While the shop has locked items, a fresh one is offered on the in-play button.
void OfferUnlockItem() {
  UIController* ui = UIController::instance.get();
  if (!ui) return;
  if (ui->shopPopup && !ui->shopPopup->GetItemsNotUnlocked().empty()) {
    // Shown first: a skeleton made when its object first shows would drop the dressing.
    ShowUnlockButton(true);
    ui->SetUpNewUnlockItem();
  } else {
    ShowUnlockButton(false);
    if (ui->unlockItemPopup) ui->unlockItemPopup->Owner().SetActive(false);
  }
}

// Play ids start at 1, since the level table is indexed by id - 1; 0 therefore means that there is
// no controller.
int CurrentLevelID() {
  GameController* game = GameController::instance.get();
  return game ? game->currentLevelID : 0;
}
}  // namespace

// Names the fields that a level template can fill in. State that only arises in play, such as
// lines, isWin and listCollider2D, is left out.
void Level::Describe(engine::FieldList<Level>& f) {
  f.Field("inputManager", &Level::inputManager)
      .Field("levelSound", &Level::levelSound)
      .Field("charactor", &Level::charactor)
      .Field("mainCharAnims", &Level::mainCharAnims)
      .Field("lineDrawer", &Level::lineDrawer)
      .Field("lineTemplate", &Level::lineTemplate)
      .Field("cantDrawOverLayerMask", &Level::cantDrawOverLayerMask)
      .Field("arrowManagerTemplate", &Level::arrowManagerTemplate)
      .Field("targets", &Level::targets)
      .Field("traps", &Level::traps)
      .Field("winPos", &Level::winPos)
      .Field("targetWin", &Level::targetWin)
      .Field("delayWinPopup", &Level::delayWinPopup)
      .Field("winHides", &Level::winHides)
      .Field("loseHides", &Level::loseHides)
      .Field("hints", &Level::hints)
      .Field("currentHint", &Level::currentHint)
      .Field("showHints", &Level::showHints)
      .Field("offHints", &Level::offHints)
      .Field("a1", &Level::a1)
      .Field("d", &Level::d);
}

void Level::OnFirstFrame() {
  // A level replaced in the frame it was made never starts.
  if (Owner().IsDestroying()) return;
  // Made before the collider scan below, so that colliders under the arrow manager are part of the
  // list.
  if (arrowManagerTemplate)
    arrowManager = engine::Instantiate<ArrowManager>(*arrowManagerTemplate, &Owner());
  ChangeMainCharactorSkin();
  ChangeMainCharactorHat();
  blockLevel = false;
  if (CameraViewportHandle* camera = CameraViewportHandle::instance.get())
    camera->ResetToOriginal(GetTransform().Position());
  // Holds the hero in place until StopFreezeTime turns the body dynamic again, at the end of the
  // first stroke.
  if (charactor) charactor->SetKinematic(true);
  OfferUnlockItem();
  // The level gets a quarter of a second to run before time stops for the first stroke.
  TaskUtil::Delay(
      this, [this] { FreezeTime(); }, 0.25f);
  // The count of losses belongs to the level in LoseAtLvX. Starting a different level ends that
  // streak; reloading the same one keeps it.
  if (SectionSettings::LoseAtLvX() != CurrentLevelID()) SectionSettings::SetCountLoseAtLvX(0);
  if (HighlightHintPopup::ShouldOffer(CurrentLevelID()))
    TaskUtil::Delay(
        this, [] { if (HighlightHintPopup* offer = HintOffer()) offer->OnOpen(); }, kHintOfferDelay);
  // Taken once, here. Lines drawn later are not in the list, so the switch-off in Win and Lose
  // does not reach them.
  listCollider2D.clear();
  for (engine::Collider2D* collider : Owner().GetComponentsInChildren<engine::Collider2D>())
    listCollider2D.push_back(collider);
  engine::Vector2 body;
  if (charactor && charactor->RootRigidbody()) body = charactor->RootRigidbody()->Position();
  PlayEvents::LevelLoaded(CurrentLevelID(), body.x, body.y);
}

void Level::OnUpdate() {
  engine::Engine& engine = GetEngine();
  const engine::Input& input = engine.Service<engine::Input>();
  if (input.GetKeyDown(SDLK_r)) {
    if (GameController* game = GameController::instance.get())
      game->LoadLevel(game->currentLevelID);
    // LoadLevel replaces the level, so no stroke is handled in the frame of a reload.
    return;
  }
  if (IsBlocked() || !inputManager || !lineDrawer) return;
  engine::Vector2 p = inputManager->GetMousePosition().XY();
  // A press that begins on the UI never sets isTouchPressed, which makes its drag and release fall
  // through the branches below as well.
  if (input.GetMouseButtonDown(0) && !InputUtil::CheckTouchUI() && !isTouchPressed) {
    OnPress(p);
  } else if (input.GetMouseButton(0) && isTouchPressed) {
    OnDrag(p);
  } else if (input.GetMouseButtonUp(0) && isTouchPressed) {
    OnRelease();
  }
}

void Level::OnPress(engine::Vector2 p) {
  startPos = endPos = p;
  // With both ends at p the check covers just the pressed point: a stroke that starts on a
  // forbidden layer is rejected on release.
  isBlocking = lineDrawer->CheckLayerCollision2D(p, p, cantDrawOverLayerMask);
  isTooShort = true;
  isTouchPressed = true;
  lineDrawer->MouseDown();
  // Also stops the hero in mid-flight while the next stroke is drawn.
  if (!isSlowing) FreezeTime();
}

void Level::OnDrag(engine::Vector2 p) {
  // When the way from the start to p is barred, endPos and isTooShort keep their last values.
  // Releasing behind an obstacle thus ends the line at the last point that could be reached.
  if (lineDrawer->CheckLayerCollision2D(startPos, p, cantDrawOverLayerMask)) return;
  lineDrawer->MouseEnter();
  float dist = engine::Vector3::Distance(engine::Vector3(startPos), engine::Vector3(p));
  // The limit itself is still too short: from (0, 0), a drag to (1, 0) is refused and one to (1.5,
  // 0) is accepted. endPos is not moved here, so it holds the last accepted point even if the
  // pointer comes back.
  if (dist <= kShortestStroke) {
    isTooShort = true;
    lineDrawer->SetInvalidColor();
  } else {
    endPos = p;
    isTooShort = false;
    lineDrawer->SetDefaultColor();
  }
}

// Ends the stroke in one of three ways. A tap or a line that cannot be built returns early and
// leaves time as it is; any other stroke, even a blocked or too short one, hides the hint,
// restarts time and counts in released_.
void Level::OnRelease() {
  isTouchPressed = false;
  lineDrawer->MouseUp();
  // Compares the squared length, so 1e-10 stands for a distance of 1e-5. As endPos only moves on
  // an accepted drag, a short drag that never passed the limit also ends here as a tap.
  bool tap = (endPos - startPos).SqrMagnitude() < kSameSpot;
  if (tap) {
    PlayEvents::Stroke(startPos.x, startPos.y, endPos.x, endPos.y, "tap");
    return;
  }
  Line* line = nullptr;
  bool unbuilt = false;
  if (!isBlocking && !isTooShort) {
    line = BuildLine();
    unbuilt = !line;
  }
  const char* result = line ? "line" : unbuilt ? "unbuilt" : isBlocking ? "blocked" : "too_short";
  PlayEvents::Stroke(startPos.x, startPos.y, endPos.x, endPos.y, result);
  isBlocking = false;
  if (unbuilt) {
    // A level whose lines cannot be built must not drop the hero onto nothing.
    PlaySound(&SoundManager::invalidSound);
    return;
  }
  if (charactor) charactor->PlayFallingSound();
  HideHint();
  if (line) {
    lines.push_back(line);
    PlayEvents::LineCreated(static_cast<int>(line->lineNodes.size()));
    PlaySound(&SoundManager::validSound);
  } else {
    PlaySound(&SoundManager::invalidSound);
  }
  StopFreezeTime();
  ++released_;
  // A step drawn while the hero flies has no slow zone to stop time: the hint stops it, timed
  // from the line of the step shown (not from a stroke of the player's own).
  size_t next = static_cast<size_t>(currentHint) + 1;
  // Only the stroke that answers the shown step starts the timer. With currentHint 0 that is the
  // first release (1 == 0 + 1), and the wait comes from hints[1]; a second release before the hint
  // moves on gives 2 and starts nothing.
  if (isShowingHint_ && released_ == currentHint + 1 && next < hints.size() && hints[next] &&
      hints[next]->drawAfter > 0)
    StartRoutine(ShowTimedHint(hints[next]->drawAfter, released_));
}

// released is the value of released_ when the wait began. Another finished stroke raises the
// member, say from 1 to 2, and the waiting hint then lapses.
engine::Routine Level::ShowTimedHint(float after, int released) {
  co_await engine::WaitForSeconds(after);
  // Not when the player has drawn meanwhile, or time stopped for something else.
  if (released_ == released && !isTouchPressed && !isSlowing && !IsBlocked()) NextHint();
}

// Instantiates the line under the level and lets InitLine decide whether the stroke is usable. A
// refused line is destroyed here, so the caller never has to clean up after a null.
Line* Level::BuildLine() {
  if (!lineTemplate) {
    engine::LogError("Level " + Owner().Name() + " has no line template");
    return nullptr;
  }
  Line* line = engine::Instantiate<Line>(*lineTemplate, &Owner());
  if (line && line->InitLine(startPos, endPos)) {
    line->ChangeMaterial();
    return line;
  }
  if (line) GetEngine().Destroy(&line->Owner());
  return nullptr;
}

// Sets the time scale to 0 and with it the physics step, which is the controller's base step times
// the scale. Needs a live GameController, as does StopFreezeTime.
void Level::FreezeTime() {
  engine::Time& time = GetEngine().GetTime();
  time.SetTimeScale(0);
  time.SetFixedDeltaTime(GameController::instance->FixedDeltaTime() * time.TimeScale());
  isSlowing = true;
}

// Restores scale 1 and the full physics step, and frees the hero's body, which OnFirstFrame had
// made kinematic.
void Level::StopFreezeTime() {
  engine::Time& time = GetEngine().GetTime();
  time.SetTimeScale(1);
  time.SetFixedDeltaTime(GameController::instance->FixedDeltaTime() * time.TimeScale());
  isSlowing = false;
  if (charactor) charactor->SetKinematic(false);
}

// Without a UI, or with the UI in any state but Play, the level counts as blocked.
bool Level::IsBlocked() const {
  UIController* ui = UIController::instance.get();
  bool inPlay = ui && ui->currentState == UIController::State::Play;
  return !inPlay || isWin || isLose || blockLevel;
}

// Runs once; later calls return without scheduling their callback. The callback fires
// delayWinPopup seconds after the win, while targets, arrows and colliders go at once.
void Level::Win(Callback<> callback) {
  if (isWin) return;
  isWin = true;
  HideArrows();
  ShowUnlockButton(false);
  SetAllShown(winHides, false);
  for (const auto& target : targets)
    if (target) target->Owner().SetActive(false);
  // A win ends the streak of losses, so the next loss counts as the first.
  SectionSettings::SetCountLoseAtLvX(0);
  if (HighlightHintPopup* offer = HintOffer()) offer->OnClose();
  if (levelSound) levelSound->PlayWinSound();
  TaskUtil::Delay(
      this, [callback] { callback(); }, delayWinPopup);
  for (const auto& collider : listCollider2D)
    if (collider) collider->SetEnabled(false);
  PlayEvents::Win(CurrentLevelID());
}

// Runs once, like Win, but the objects to hide stay visible for a second. Below kGiveUpLosses the
// callback follows after that same second; at the limit it is dropped and the level is skipped
// instead.
void Level::Lose(Callback<> callback) {
  if (isLose) return;
  isLose = true;
  if (HighlightHintPopup* offer = HintOffer()) offer->OnClose();
  TaskUtil::Delay(
      this,
      [this] {
        SetAllShown(loseHides, false);
        for (const auto& target : targets)
          if (target) target->Owner().SetActive(false);
      },
      1);
  HideArrows();
  ShowUnlockButton(false);
  int level = CurrentLevelID();
  // A first loss on this level stores 1. A stored 2 becomes 3, and a stored 4 becomes 5, which
  // reaches the limit; anything above 4 is cut to 4 first and also gives 5.
  int count = 1;
  if (SectionSettings::LoseAtLvX() == level) {
    // A stored count is outside input: INT_MAX must not wrap round to a first loss.
    count = std::clamp(SectionSettings::CountLoseAtLvX(), 0, kGiveUpLosses - 1) + 1;
  } else {
    SectionSettings::SetLoseAtLvX(level);
  }
  SectionSettings::SetCountLoseAtLvX(count);
  if (SectionSettings::CountLoseAtLvX() < kGiveUpLosses) {
    TaskUtil::Delay(
        this, [callback] { callback(); }, 1);
  } else {
    IgnoreThisLevel();
  }
  for (const auto& collider : listCollider2D)
    if (collider) collider->SetEnabled(false);
  PlayEvents::Lose(level);
}

// Moves on from a level lost too often: advances the progress, then fades the screen and loads the
// next level from the fade's follow-up.
void Level::IgnoreThisLevel() {
  GameController& game = *GameController::instance;
  // Ids are 1-based and the table 0-based, so level 7 is levels[6]. The entry is picked before
  // NextLevelData advances the progress; currentLevelID must lie within the table.
  LevelData& item = game.levels[game.currentLevelID - 1];
  game.NextLevelData();
  // Read now because the SetState at the end can turn UnlockByAds into Processing before the
  // follow-up runs.
  bool endOfGameCheck = item.State() != LevelState::UnlockByAds;
  // The fade belongs to the screen controller and may outlive this level (R
  // reloads during it): the follow-up is the level's and dies with it.
  engine::Ref<Level> self = this;
  Callback<> followUp = [self, endOfGameCheck] {
    GameController* controller = GameController::instance.get();
    if (!self || !controller) return;
    if (endOfGameCheck) {
      // At the last id, 200, a random id from Range(30, 200) takes its place and is stored before
      // NextLevel runs. Levels opened by an ad skip this step.
      self->checkoutSelect = controller->currentLevelID == SectionSettings::TotalLevel();
      if (self->checkoutSelect) {
        engine::LogError("checkoutSelect");
        controller->currentLevelID = self->GetEngine().GetRandom().Range(30, 200);
        SectionSettings::SetCurrentLevel(controller->currentLevelID);
      }
    }
    controller->NextLevel();
    if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay) ui->gamePlay->OnOpen();
  };
  if (UIController* ui = UIController::instance.get()) ui->StartFadeScreen(followUp);
  // A passed level stays passed; every other state, UnlockByAds included, becomes Processing.
  if (item.State() != LevelState::Pass) item.SetState(LevelState::Processing);
}

// Shows the current step at most once until HideHint clears hintShowed_. isShowingHint_ is set
// even on a repeated call.
void Level::ShowHint() {
  isShowingHint_ = true;
  if (hintShowed_) return;
  hintShowed_ = true;
  SetAllShown(showHints, true);
  SetAllShown(offHints, false);
  if (currentHint >= 0 && currentHint < static_cast<int>(hints.size()) && hints[currentHint])
    hints[currentHint]->Owner().SetActive(true);
}

void Level::NextHint() {
  FreezeTime();
  // Stays on the last step once it is reached. With no hints the result is -1, which ShowHint's
  // range check lets pass without touching the list.
  currentHint = std::min(currentHint + 1, static_cast<int>(hints.size()) - 1);
  ShowHint();
}

// Leaves isShowingHint_ set, so that OnRelease can still time the next step after the stroke has
// hidden this one.
void Level::HideHint() {
  hintShowed_ = false;
  for (const auto& hint : hints)
    if (hint) hint->HideHint();
}

void Level::SetUseHandTutorial(bool set) {
  for (const auto& hint : hints)
    if (hint) hint->useHand = set;
}

// True when the level's id is a term of the progression a1, a1 + d, a1 + 2d and so on. With the
// defaults 3 and 5 these are 3, 8, 13 up to 198; level 13 matches at i = 3.
bool Level::IsInSequence() const {
  int level = CurrentLevelID();
  // In 64 bits: the terms come from the level file and may be as large as an int.
  for (int i = 1; i <= SectionSettings::TotalLevel(); ++i)
    if (level == int64_t{a1} + int64_t{d} * (i - 1)) return true;
  return false;
}

void Level::ShowRewardPopup() {
  if (!IsInSequence()) return;
  TaskUtil::Delay(
      this,
      [] {
        UIController* ui = UIController::instance.get();
        if (!ui) return;
        // Picks an item only if none is on offer yet. The pick may yield nothing, hence the second
        // test before the popup opens.
        if (!ui->currentItem) ui->SetUpNewUnlockItem();
        if (ui->currentItem && ui->unlockItemPopup) ui->unlockItemPopup->OnOpen();
      },
      kUnlockPopupDelay);
}

// Skin names count from 1 and ids from 0: id 0, also used without a shop, gives "skin-1".
void Level::ChangeMainCharactorSkin() {
  ItemShopManager* shop = ItemShopManager::instance.get();
  int skinId = shop ? shop->UsableSkinID() : 0;
  std::string skin = "skin-" + std::to_string(skinId + 1);
  for (const auto& animation : mainCharAnims) {
    if (!animation) continue;
    engine::Skeleton& skeleton = animation->GetSkeleton();
    skeleton.SetSkin(skin);
    skeleton.SetSlotsToSetupPose();
    animation->GetAnimationState().Apply(skeleton);
  }
  if (charactor) charactor->ChangeCharactorSkin();
  // Resetting the slots to the setup pose drops the attached hat, so it has to be put back last.
  ChangeMainCharactorHat();
}

void Level::ChangeMainCharactorHat() {
  if (ItemShopManager* shop = ItemShopManager::instance.get()) {
    std::string_view hat = shop->HatAttachment();
    for (const auto& animation : mainCharAnims)
      if (animation) animation->GetSkeleton().SetAttachment(shop->hatSlotName, hat);
  }
  if (charactor && charactor->avatar) charactor->avatar->ChangeCharactorHat();
}

// Hides the drawer as well as the lines already drawn; the lines stay in the list.
void Level::DisableLines() {
  if (lineDrawer) lineDrawer->Owner().SetActive(false);
  for (const auto& line : lines)
    if (line) line->Owner().SetActive(false);
}

// Only deactivates the traps; the objects live on with the level.
void Level::DestroyAllTrap() {
  SetAllShown(traps, false);
}

void Level::OnSkipLevel() {
  if (targetWin && targetWin->showHidePose) targetWin->showHidePose->ShowHideObjs();
}

// arrowManager is null before the first frame and in levels without an arrow template.
void Level::HideArrows() {
  if (arrowManager) arrowManager->Owner().SetActive(false);
}
