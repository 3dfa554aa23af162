#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UiImage.h"

// The five-star prompt: four or five stars reveal the rate button, fewer
// close it quietly.
class RatePopup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> btnX;
  engine::Ref<engine::GameObject> btnRate;
  std::vector<engine::Ref<engine::UiImage>> starButtons =
      std::vector<engine::Ref<engine::UiImage>>(5);
  std::shared_ptr<engine::Sprite> starOn, starOff;

  void OnOpen();
  void SetUp();
  void OnStarClicked(engine::UiImage* star);
  void OnClose();
  void OnRateButtonClick();

  static void Describe(engine::FieldList<RatePopup>& f);

 protected:
  // Each star's click passes its own image.
  void OnFirstFrame() override;
};
