#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"

class ItemInShop;

// Offers the item on offer (UIController::currentItem) for a rewarded ad; the
// decline button shows only after a moment, so the offer is seen first.
class UnlockItemPopUp : public engine::Component {
 public:
  engine::Ref<engine::Transform> container;
  engine::Ref<engine::GameObject> btnClose, btnX, btnGetIt, btnLoseIt;
  engine::Ref<engine::SkeletonGraphic> itemImg;
  engine::Ref<engine::Text> unlockText, unlockedText;
  engine::Ref<engine::GameObject> tickObj;
  std::vector<std::string> lineAttachmentSources, hatAttachmentSources, skinAttachmentSources;
  engine::Ref<ItemInShop> item;

  static constexpr float kOpenTime = 0.5f;
  static constexpr float kLoseItDelay = 2.5f;
  static constexpr float kCloseAfterReward = 0.5f;

  void OnOpen();
  void SetUpItem(ItemInShop* _item);
  void OnClose();
  void OnClickGetItBtn();

  static void Describe(engine::FieldList<UnlockItemPopUp>& f);
};
