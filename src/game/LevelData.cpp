/*
 * Keeps each level's state in the preference store under a key made from its id.
 */
#include "game/LevelData.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"

namespace {
std::string KeyOf(int id) { return "LevelStatusKey" + std::to_string(id); }
}  // namespace

LevelState LevelData::State() {
  // Null means not read yet. A level without a stored value is cached as Lock but not written, so
  // IsStored stays false.
  if (state == LevelState::Null) {
    state = static_cast<LevelState>(
        engine::Engine::Current()->Prefs().GetInt(KeyOf(id), static_cast<int>(LevelState::Lock)));
  }
  return state;
}

void LevelData::SetState(LevelState value) {
  state = value;
  engine::Engine::Current()->Prefs().SetInt(KeyOf(id), static_cast<int>(value));
}

bool LevelData::IsStored() const {
  return engine::Engine::Current()->Prefs().HasKey(KeyOf(id));
}
