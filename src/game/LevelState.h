#pragma once

#include <cstdint>

// The stored state of one level.
enum class LevelState : int32_t {
  Null = 0,  // not read yet; never stored
  Lock = 1,
  Processing = 2,  // the level to play next
  Pass = 3,
  UnlockByAds = 4,  // opened ahead of its turn by a rewarded ad
};
