#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/Callback.h"

class HighlightHintPopup;
class ShopPopup;

// The in-game panel shown while a level is played.
class GamePlay : public engine::Component {
 public:
  engine::Ref<engine::Text> levelName;
  engine::Ref<ShopPopup> shopPopup;
  engine::Ref<HighlightHintPopup> highlightHintPopup;
  engine::Ref<engine::GameObject> bottomBtns;
  engine::Ref<engine::GameObject> btnSkip;
  bool watchedVideo = false;

  void OnOpen();
  void OnClose();
  void OnClickSelectLevel();
  void OnClickWatchHintVideo();
  void OnClickWatchHelpVideo();
  void OnClickSkipLevel();
  void OnClickShopBnt();

  static void Describe(engine::FieldList<GamePlay>& f);

 private:
  // Rewarded ads are asked for with game time frozen; the reward reloads the
  // level unless a hint or help was already bought on it.
  void WatchVideo(Callback<> onReward);
};
