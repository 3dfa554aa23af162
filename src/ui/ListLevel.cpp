#include "ui/ListLevel.h"

#include "engine/core/GameObject.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<ListLevel> registration("ListLevel");
}  // namespace

void ListLevel::OnOpen(bool /*scrollToFirst*/, bool /*firstOpen: the list scroll comes with it*/) {
  Owner().SetActive(true);
  if (UIController* ui = UIController::instance.get()) {
    ui->currentState = UIController::State::None;
    if (ui->gamePlay) ui->gamePlay->OnClose();
  }
}
