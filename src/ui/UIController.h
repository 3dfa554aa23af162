#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"

class GamePlay;
class WinPopup;
class LosePopup;

// The screen controller: holds every screen and popup, decides the first
// screen, runs the fade that covers screen changes, and keeps the screen state
// that lets a level take input.
class UIController : public engine::Component {
 public:
  enum class State : int32_t { None = 0, Play = 1 };

  static engine::Ref<UIController> instance;

  engine::Ref<WinPopup> winPopup;
  engine::Ref<LosePopup> losePopup;
  engine::Ref<engine::GameObject> helpObj;
  engine::Ref<engine::GameObject> hintObj;
  engine::Ref<engine::GameObject> skipObj;
  engine::Ref<engine::GameObject> layoutGroup;
  engine::Ref<engine::GameObject> menuObj;
  engine::Ref<GamePlay> gamePlay;
  State currentState = State::None;

  void HideMainMenu();
  void StartFadeScreen(Callback<> callback);

  static void Describe(engine::FieldList<UIController>& f);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};
