#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

// The in-game panel shown while a level is played.
class GamePlay : public engine::Component {
 public:
  engine::Ref<engine::Text> levelName;
  engine::Ref<engine::GameObject> btnSkip;
  bool watchedVideo = false;

  void OnOpen();
  void OnClose();

  static void Describe(engine::FieldList<GamePlay>& f);
};
