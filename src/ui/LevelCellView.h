#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/LevelState.h"
#include "ui/ListData.h"

// One level in the level list: its number, a look by its state and its preview;
// a tap loads it, or offers a rewarded ad that opens a locked one.
class LevelCellView : public engine::Component {
 public:
  int32_t ID = 0;
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::Text> levelText;
  engine::Color passColor, processColor, lockColor;
  engine::Ref<engine::UiImage> bgImage;
  std::shared_ptr<engine::Sprite> spritePass, spriteNotPass, SpriteProcessing;
  engine::Ref<engine::UiImage> previewImage;
  engine::Ref<engine::GameObject> blurObj;
  engine::Ref<engine::GameObject> iconLock, iconTick, iconQuestion;
  engine::Ref<engine::Button> button;

  void SetData(const Data* data, int idCell);
  void OnLevelButtonClick();

  static void Describe(engine::FieldList<LevelCellView>& f);

 private:
  void ShowLook(LevelState state);
  static void LoadLevel(int id);
};
