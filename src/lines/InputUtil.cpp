/*
 * Asks the UI system what lies under the pointer, and answers false while no engine is current.
 */
#include "lines/InputUtil.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

bool InputUtil::CheckTouchUI() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return false;
  engine::Vector2 pointer = engine->Service<engine::Input>().MousePosition().XY();
  return engine::UiRaycast(*engine, pointer) != nullptr;
}
