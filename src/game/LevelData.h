#pragma once

#include "game/LevelState.h"

// One level's record: its 0-based id and its state, read from the store on
// first use and written through at once.
class LevelData {
 public:
  explicit LevelData(int id_) : id(id_) {}

  LevelState State();
  void SetState(LevelState value);
  // Whether the store holds a state for this level.
  bool IsStored() const;

  int id;
  LevelState state = LevelState::Null;
};
