#include "shop/ShopPopup.h"

#include "engine/core/GameObject.h"
#include "game/PlayEvents.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<ShopPopup> registration("ShopPopup");
}  // namespace

void ShopPopup::Describe(engine::FieldList<ShopPopup>& f) {
  f.Field("container", &ShopPopup::container).Method("OnClose", &ShopPopup::OnClose);
}

// The catalogue has no items yet, so nothing is locked, built, shown or reset.
std::vector<ItemInShop*> ShopPopup::GetItemsNotUnlocked() {
  return {};
}
void ShopPopup::InstantiateItems() {}
void ShopPopup::OnBtnLineClick() {}
void ShopPopup::FirtSetUp() {}

void ShopPopup::OnOpen() {
  engine::Ref<ShopPopup> self = this;
  auto open = [self] {
    if (!self) return;
    self->Owner().SetActive(true);
    if (self->container) self->container->SetLocalPosition({});
    PlayEvents::Popup("shop", "open");
  };
  if (UIController* ui = UIController::instance.get())
    ui->StartFadeScreen(open);
  else
    open();
}

void ShopPopup::OnClose() {
  engine::Ref<ShopPopup> self = this;
  auto close = [self] {
    if (!self) return;
    self->Owner().SetActive(false);
    PlayEvents::Popup("shop", "close");
  };
  if (UIController* ui = UIController::instance.get())
    ui->StartFadeScreen(close);
  else
    close();
}
