/*
 * Keeps one replaceable callback and asks it afresh on each call.
 */
#include "audio/LevelNumber.h"

namespace {
// Built on first use, so even static initialisers can call it.
std::function<int()>& Source() {
  static std::function<int()> source;
  return source;
}
}  // namespace

// 0 while nobody plays a level.
int CurrentLevelNumber() {
  return Source() ? Source()() : 0;
}

void SetCurrentLevelNumberSource(std::function<int()> source) {
  Source() = std::move(source);
}
