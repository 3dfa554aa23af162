#include "ui/UIController.h"

#include "engine/core/Engine.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "game/TaskUtil.h"
#include "services/Bridge.h"
#include "ui/GamePlay.h"
#include "ui/LosePopup.h"
#include "ui/WinPopup.h"

engine::Ref<UIController> UIController::instance;

namespace {
engine::ComponentRegistration<UIController> registration("UIController");
}  // namespace

void UIController::Describe(engine::FieldList<UIController>& f) {
  f.Field("winPopup", &UIController::winPopup)
      .Field("losePopup", &UIController::losePopup)
      .Field("helpObj", &UIController::helpObj)
      .Field("hintObj", &UIController::hintObj)
      .Field("skipObj", &UIController::skipObj)
      .Field("layoutGroup", &UIController::layoutGroup)
      .Field("menuObj", &UIController::menuObj)
      .Field("gamePlay", &UIController::gamePlay);
}

void UIController::OnCreate() {
  if (!instance) instance = this;
  GetEngine().Settings().targetFrameRate = 60;
}

void UIController::OnFirstFrame() {
  if (SectionSettings::FirstOpen()) {
    SectionSettings::SetFirstOpen(false);
    HideMainMenu();
    if (gamePlay) gamePlay->OnOpen();
    GameController& game = *GameController::instance;
    game.LoadLevel(game.currentLevelID);
    if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(game.currentLevelID);
  }
}

void UIController::HideMainMenu() {
  if (menuObj) menuObj->SetActive(false);
}

// The cover tween joins with the tween library; until then the callback runs
// once the half-second cover would be complete.
void UIController::StartFadeScreen(Callback<> callback) {
  TaskUtil::Delay(this, [callback] { callback(); }, 0.5f);
}
