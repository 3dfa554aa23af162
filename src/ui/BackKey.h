#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"

// Escape on a desktop and Back on a phone press the back or close control of
// the screen on top, as a tap on it would; with none showing they do nothing,
// and nothing at all while a full-screen ad covers the game.
class BackKey : public engine::Component {
 public:
  // Editor-set: the screens' back and close buttons, the topmost screen first.
  std::vector<engine::Ref<engine::Button>> backButtons;
  // Editor-set: full-screen covers (ads); while one shows the key does nothing.
  std::vector<engine::Ref<engine::GameObject>> blockers;

  static void Describe(engine::FieldList<BackKey>& f);

 protected:
  void OnUpdate() override;
};
