#pragma once

#include <functional>

// The number of the level being played, for the level sound's log lines. The
// game controller owns that number; it installs itself here as the source.
int CurrentLevelNumber();
void SetCurrentLevelNumberSource(std::function<int()> source);
