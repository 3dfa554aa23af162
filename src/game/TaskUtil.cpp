/*
 * Starts a routine on the given component that waits in real time and then calls the action.
 */
#include "game/TaskUtil.h"

engine::RoutineHandle TaskUtil::Delay(engine::Component* mon, std::function<void()> action, float time) {
  // Without a component nothing starts, and the action is dropped.
  if (!mon) return {};
  return mon->StartRoutine(IEDelay(time, std::move(action)));
}

engine::Routine TaskUtil::IEDelay(float time, std::function<void()> action) {
  co_await engine::WaitForRealSeconds(time);
  if (action) action();
}
