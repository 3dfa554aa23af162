#include "ui/ListLevel.h"

#include "audio/SoundManager.h"
#include "services/Bridge.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<ListLevel> registration("ListLevel");
}  // namespace

void ListLevel::Describe(engine::FieldList<ListLevel>& f) {
  f.Field("container", &ListLevel::container)
      .Method("OnClickBackToMainMenu", &ListLevel::OnClickBackToMainMenu);
}

void ListLevel::OnOpen(bool /*scrollToFirst*/, bool /*firstOpen*/) {
  if (container) {
    container->SetActive(true);
    container->GetTransform().SetLocalPosition({});
  }
  if (UIController* ui = UIController::instance.get()) {
    ui->currentState = UIController::State::None;
    if (ui->gamePlay) ui->gamePlay->OnClose();
  }
}

void ListLevel::OnClose() {
  if (container) container->SetActive(false);
}

void ListLevel::OnClickBackToMainMenu() {
  UIController* ui = UIController::instance.get();
  if (!ui) return;
  engine::Ref<ListLevel> self = this;
  ui->StartFadeScreen([self] {
    if (UIController* ui = UIController::instance.get()) ui->BackToMain();
    if (SoundManager* sound = SoundManager::instance.get())
      sound->PlayBackgroundSound(sound->listMusicMainMenu);
    if (self) self->OnClose();
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowInterstitialAd(false);
  });
}
