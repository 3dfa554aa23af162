/*
 * Shows one level of the list and starts it when tapped. SetData binds the cell to a level number
 * and takes the look from the state stored in GameController. A tap reads that state afresh: a
 * level that is not locked goes straight to LoadLevel, while a locked one first needs a rewarded
 * ad, whose reward changes the stored state. Cells can be rebound to other levels, so work that
 * finishes later carries the level number with it instead of reading ID.
 */
#include "ui/LevelCellView.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/GameController.h"
#include "game/TaskUtil.h"
#include "services/Bridge.h"
#include "ui/GamePlay.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<LevelCellView> registration("LevelCellView");

const char* StateName(LevelState state) {
  switch (state) {
    case LevelState::Null:
      return "Null";
    case LevelState::Lock:
      return "Lock";
    case LevelState::Processing:
      return "Processing";
    case LevelState::Pass:
      return "Pass";
    case LevelState::UnlockByAds:
      return "UnlockByAds";
  }
  return "Null";
}

// Level numbers start at 1 and the vector at 0, so level 1 is levels[0]; with 50 levels, 0 and 51
// both give null. The pointer leads into the vector, so look it up again in later callbacks rather
// than keeping it.
LevelData* Record(int id) {
  GameController* game = GameController::instance.get();
  if (!game || id < 1 || id > static_cast<int>(game->levels.size())) return nullptr;
  return &game->levels[static_cast<size_t>(id - 1)];
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void LevelCellView::Describe(engine::FieldList<LevelCellView>& f) {
  f.Field("container", &LevelCellView::container)
      .Field("levelText", &LevelCellView::levelText)
      .Field("passColor", &LevelCellView::passColor)
      .Field("processColor", &LevelCellView::processColor)
      .Field("lockColor", &LevelCellView::lockColor)
      .Field("bgImage", &LevelCellView::bgImage)
      .Field("spritePass", &LevelCellView::spritePass)
      .Field("spriteNotPass", &LevelCellView::spriteNotPass)
      .Field("SpriteProcessing", &LevelCellView::SpriteProcessing)
      .Field("previewImage", &LevelCellView::previewImage)
      .Field("blurObj", &LevelCellView::blurObj)
      .Field("iconLock", &LevelCellView::iconLock)
      .Field("iconTick", &LevelCellView::iconTick)
      .Field("iconQuestion", &LevelCellView::iconQuestion)
      .Field("button", &LevelCellView::button)
      .Method("OnLevelButtonClick", &LevelCellView::OnLevelButtonClick);
}

void LevelCellView::SetData(const Data* /*data*/, int idCell) {
  // The last row can have more cells than levels left: with 5 levels, two to a row, the third row
  // binds 5 and 6, and the cell for 6 is hidden.
  bool inGame = idCell <= ListLevel::TotalLevel();
  SetShown(container, inGame);
  if (!inGame) return;
  ID = idCell;
  if (levelText) levelText->text = std::to_string(ID);
  if (LevelData* record = Record(ID)) ShowLook(record->State());

  // A level without a preview shows its plain background; that is no fault.
  engine::Resources& resources = GetEngine().GetResources();
  std::string preview = "SelectLevel/" + std::to_string(ID);
  std::shared_ptr<engine::Sprite> sprite;
  // Either file kind is enough. Checking first means Load is not called for a level that has no
  // preview.
  if (resources.Exists(preview, ".png") || resources.Exists(preview, ".sprite.json"))
    sprite = resources.Load<engine::Sprite>(preview);
  if (previewImage) {
    if (sprite) previewImage->SetSprite(sprite);
    // Hidden without a preview, so a rebound cell does not go on showing the picture of its
    // previous level.
    previewImage->Owner().SetActive(sprite != nullptr);
  }
}

void LevelCellView::ShowLook(LevelState state) {
  bool locked = state == LevelState::Lock, current = state == LevelState::Processing;
  bool passed = state == LevelState::Pass || state == LevelState::UnlockByAds;
  // A Null state matches none of the three looks and leaves the cell as it was.
  if (!locked && !current && !passed) return;
  if (bgImage) bgImage->SetSprite(locked ? spriteNotPass : current ? SpriteProcessing : spritePass);
  if (levelText) levelText->color = locked ? lockColor : current ? processColor : passColor;
  SetShown(iconTick, passed);
  SetShown(iconLock, locked);
  SetShown(iconQuestion, current);
  SetShown(blurObj, locked);
  if (button) button->SetEnabled(true);
}

void LevelCellView::OnLevelButtonClick() {
  LevelData* record = Record(ID);
  if (!record) return;
  LevelState state = record->State();
  SoundManager* sound = SoundManager::instance.get();
  // A level with no state yet ignores the tap, without even the click sound.
  if (state == LevelState::Null) return;
  if (sound) sound->PlayAudioClip(sound->sellectLevel);
  if (state != LevelState::Lock) {
    LoadLevel(ID);
    return;
  }
  Bridge* bridge = Bridge::Instance();
  if (!bridge) return;
  bridge->SendEventToAnalytics("Unlock_level");
  // The cell is held by a Ref and the number by value, because the cell may be destroyed or
  // rebound while the ad plays.
  engine::Ref<LevelCellView> self = this;
  int id = ID;
  bridge->ShowRewardedAd([self, id] {
    LevelData* unlocked = Record(id);
    if (!unlocked) return;
    // The cell may show another level by now: the reward still goes to this one.
    bool same = self && self->ID == id;
    if (same) self->ShowLook(LevelState::Pass);
    // This is what really opens the level; ShowLook above only changes the picture, and only while
    // the cell still shows this level.
    unlocked->SetState(LevelState::UnlockByAds);
    engine::LogInfo("Level " + std::to_string(id) + " state = " + StateName(unlocked->State()));
    // With the cell still in view, loading waits 0.2 seconds so that the opened look can be seen;
    // otherwise there is nothing to show and loading starts at once.
    if (same)
      TaskUtil::Delay(
          self.get(), [id] { LoadLevel(id); }, 0.2f);
    else
      LoadLevel(id);
  });
}

void LevelCellView::LoadLevel(int id) {
  if (SoundManager* sound = SoundManager::instance.get())
    sound->PlayBackgroundSound(sound->listMusicGamePlay);
  UIController* ui = UIController::instance.get();
  if (!ui) return;
  // Only the number is captured, so the load does not depend on the cell that was tapped. The list
  // closes before the level loads, and the play screen opens before the reward popup is asked for.
  // Each singleton is fetched and tested again inside the callback.
  ui->StartFadeScreen([id] {
    if (ListLevel* list = ListLevel::instance.get()) list->OnClose();
    if (GameController* game = GameController::instance.get()) game->LoadLevel(id);
    Bridge* bridge = Bridge::Instance();
    if (bridge) bridge->SendEventLoadLevel(id);
    if (bridge) bridge->ShowInterstitialAd(false);
    UIController* ui = UIController::instance.get();
    if (ui && ui->gamePlay) ui->gamePlay->OnOpen();
    if (GameController* game = GameController::instance.get()) game->ShowRewardPopup();
  });
}
