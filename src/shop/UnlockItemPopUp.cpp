/*
 * Offers one item for a rewarded ad and hands it over when the reward comes. OnOpen plays the
 * opening and passes the UI controller's current item to SetUpItem, which keeps it in item and
 * puts the widgets in their offer state. OnClickGetItBtn asks for the ad, and its reward callback
 * buys item, switches the widgets to the unlocked state and closes the popup after a short delay.
 * Callbacks that run later hold Refs and test them first.
 */
#include "shop/UnlockItemPopUp.h"

#include "audio/SoundManager.h"
#include "engine/tween/Tweening.h"
#include "game/PlayEvents.h"
#include "game/TaskUtil.h"
#include "services/Bridge.h"
#include "shop/ItemInShop.h"
#include "shop/ItemPreview.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<UnlockItemPopUp> registration("UnlockItemPopUp");

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// For a component the whole owning object is switched, not the component alone.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (component) component->Owner().SetActive(shown);
}

void SetScale(const engine::Ref<engine::GameObject>& object, float scale) {
  if (object) object->GetTransform().SetLocalScale({scale, scale, 1});
}

// Takes a pointer to member so that the clip is read from the manager after the manager is known
// to exist.
void PlayClip(SoundManager::Clip SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayAudioClip(sound->*clip);
}
}  // namespace

void UnlockItemPopUp::Describe(engine::FieldList<UnlockItemPopUp>& f) {
  f.Field("container", &UnlockItemPopUp::container)
      .Field("btnClose", &UnlockItemPopUp::btnClose)
      .Field("btnX", &UnlockItemPopUp::btnX)
      .Field("btnGetIt", &UnlockItemPopUp::btnGetIt)
      .Field("btnLoseIt", &UnlockItemPopUp::btnLoseIt)
      .Field("itemImg", &UnlockItemPopUp::itemImg)
      .Field("unlockText", &UnlockItemPopUp::unlockText)
      .Field("unlockedText", &UnlockItemPopUp::unlockedText)
      .Field("tickObj", &UnlockItemPopUp::tickObj)
      .Field("lineAttachmentSources", &UnlockItemPopUp::lineAttachmentSources)
      .Field("hatAttachmentSources", &UnlockItemPopUp::hatAttachmentSources)
      .Field("skinAttachmentSources", &UnlockItemPopUp::skinAttachmentSources)
      .Method("OnClose", &UnlockItemPopUp::OnClose)
      .Method("OnClickGetItBtn", &UnlockItemPopUp::OnClickGetItBtn);
}

void UnlockItemPopUp::OnOpen() {
  SetScale(btnClose, 1);
  // Starts from zero size on both axes; OutBack overshoots full size a little before it settles.
  if (container) {
    container->SetLocalScale({0, 0, 1});
    engine::tween::Scale(*container, 1.0f, kOpenTime)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(*container);
  }
  // Hidden by scale, because SetUpItem below makes the button's object active; it stays at zero
  // size until the delayed tween grows it.
  SetScale(btnLoseIt, 0);
  Owner().SetActive(true);
  PlayClip(&SoundManager::openPopup);
  PlayEvents::Popup("unlock_item", "open");
  UIController* ui = UIController::instance.get();
  SetUpItem(ui ? ui->currentItem.get() : nullptr);
  engine::Ref<engine::GameObject> loseIt = btnLoseIt;
  TaskUtil::Delay(
      this,
      [loseIt] {
        if (loseIt)
          engine::tween::Scale(loseIt->GetTransform(), 1.0f, kOpenTime)
              .SetTarget(loseIt->GetTransform());
      },
      kLoseItDelay);
}

// A null item returns early and leaves the stored item and the widgets as they were.
void UnlockItemPopUp::SetUpItem(ItemInShop* _item) {
  if (!_item) return;
  item = _item;
  if (itemImg)
    ShowItemPreview(itemImg->GetSkeleton(), *_item,
                    {"item", "hat", "skin", lineAttachmentSources, hatAttachmentSources,
                     skinAttachmentSources});
  SetShown(unlockText, true);
  SetShown(unlockedText, false);
  SetShown(tickObj, false);
  SetShown(btnGetIt, true);
  SetShown(btnLoseIt, true);
  SetShown(btnX, false);
}

void UnlockItemPopUp::OnClickGetItBtn() {
  PlayClip(&SoundManager::btnGetReward);
  Bridge* bridge = Bridge::Instance();
  if (!bridge) return;
  bridge->SendEventToAnalytics("Item_Reward_Popup");
  engine::Ref<UnlockItemPopUp> self = this;
  // The reward may come long after the click, so the popup and item are looked at again then; item
  // is whatever SetUpItem stored last.
  bridge->ShowRewardedAd([self] {
    if (!self || !self->item) return;
    self->item->BuyThisItem();
    if (UIController* ui = UIController::instance.get()) ui->SetUpNewUnlockItem();
    SetShown(self->unlockText, false);
    SetShown(self->unlockedText, true);
    SetShown(self->tickObj, true);
    SetShown(self->btnGetIt, false);
    SetShown(self->btnLoseIt, false);
    // Leaves the unlocked text and the tick on view for kCloseAfterReward before the popup goes.
    TaskUtil::Delay(
        self.get(),
        [self] {
          if (self) self->OnClose();
        },
        kCloseAfterReward);
  });
}

void UnlockItemPopUp::OnClose() {
  PlayClip(&SoundManager::closePopup);
  Owner().SetActive(false);
  PlayEvents::Popup("unlock_item", "close");
}
