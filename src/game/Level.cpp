#include "game/Level.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "game/TaskUtil.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<Level> registration("Level");

void SetAllShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects)
    if (object) object->SetActive(shown);
}
}  // namespace

void Level::Describe(engine::FieldList<Level>& f) {
  f.Field("traps", &Level::traps)
      .Field("winPos", &Level::winPos)
      .Field("delayWinPopup", &Level::delayWinPopup)
      .Field("winHides", &Level::winHides)
      .Field("loseHides", &Level::loseHides)
      .Field("currentHint", &Level::currentHint)
      .Field("showHints", &Level::showHints)
      .Field("offHints", &Level::offHints)
      .Field("a1", &Level::a1)
      .Field("d", &Level::d);
}

void Level::FreezeTime() {
  engine::Time& time = GetEngine().GetTime();
  time.SetTimeScale(0);
  time.SetFixedDeltaTime(GameController::instance->FixedDeltaTime() * time.TimeScale());
  isSlowing = true;
}

void Level::StopFreezeTime() {
  engine::Time& time = GetEngine().GetTime();
  time.SetTimeScale(1);
  time.SetFixedDeltaTime(GameController::instance->FixedDeltaTime() * time.TimeScale());
  isSlowing = false;
}

bool Level::IsBlocked() const {
  UIController* ui = UIController::instance.get();
  bool inPlay = ui && ui->currentState == UIController::State::Play;
  return !inPlay || isWin || isLose || blockLevel;
}

void Level::Win(Callback<> callback) {
  if (isWin) return;
  isWin = true;
  SetAllShown(winHides, false);
  SectionSettings::SetCountLoseAtLvX(0);
  TaskUtil::Delay(this, [callback] { callback(); }, delayWinPopup);
}

void Level::Lose(Callback<> callback) {
  if (isLose) return;
  isLose = true;
  TaskUtil::Delay(this, [this] { SetAllShown(loseHides, false); }, 1);
  int level = GameController::instance->currentLevelID;
  int count = 1;
  if (SectionSettings::LoseAtLvX() == level) {
    count = SectionSettings::CountLoseAtLvX() + 1;
  } else {
    SectionSettings::SetLoseAtLvX(level);
  }
  SectionSettings::SetCountLoseAtLvX(count);
  if (SectionSettings::CountLoseAtLvX() < 5) {
    TaskUtil::Delay(this, [callback] { callback(); }, 1);
  } else {
    IgnoreThisLevel();
  }
}

void Level::IgnoreThisLevel() {
  GameController& game = *GameController::instance;
  LevelData& item = game.levels[game.currentLevelID - 1];
  game.NextLevelData();
  Callback<> followUp;
  if (item.State() == LevelState::UnlockByAds) {
    followUp = [] {
      GameController::instance->NextLevel();
      if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay) ui->gamePlay->OnOpen();
    };
  } else {
    followUp = [this] {
      GameController& controller = *GameController::instance;
      checkoutSelect = controller.currentLevelID == SectionSettings::TotalLevel();
      if (checkoutSelect) {
        engine::LogError("checkoutSelect");
        controller.currentLevelID = GetEngine().GetRandom().Range(30, 200);
        SectionSettings::SetCurrentLevel(controller.currentLevelID);
      }
      controller.NextLevel();
      if (UIController* ui = UIController::instance.get(); ui && ui->gamePlay) ui->gamePlay->OnOpen();
    };
  }
  if (UIController* ui = UIController::instance.get()) ui->StartFadeScreen(followUp);
  if (item.State() != LevelState::Pass) item.SetState(LevelState::Processing);
}

void Level::ShowHint() {
  isShowingHint_ = true;
  if (hintShowed_) return;
  hintShowed_ = true;
  SetAllShown(showHints, true);
  SetAllShown(offHints, false);
}

void Level::HideHint() { hintShowed_ = false; }

void Level::SetUseHandTutorial(bool) {}

bool Level::IsInSequence() const {
  int level = GameController::instance->currentLevelID;
  for (int i = 1; i <= SectionSettings::TotalLevel(); ++i)
    if (level == a1 + d * (i - 1)) return true;
  return false;
}

void Level::ShowRewardPopup() {}

void Level::DestroyAllTrap() { SetAllShown(traps, false); }
