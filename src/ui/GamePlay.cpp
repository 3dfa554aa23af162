#include "ui/GamePlay.h"

#include "engine/core/Engine.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<GamePlay> registration("GamePlay");
}  // namespace

void GamePlay::Describe(engine::FieldList<GamePlay>& f) {
  f.Field("levelName", &GamePlay::levelName).Field("btnSkip", &GamePlay::btnSkip);
}

void GamePlay::OnOpen() {
  Owner().SetActive(true);
  if (UIController* ui = UIController::instance.get()) ui->currentState = UIController::State::Play;
}

void GamePlay::OnClose() {
  GetEngine().GetTime().SetTimeScale(1);
  Owner().SetActive(false);
}
