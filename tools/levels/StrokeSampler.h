#pragma once

#include <cstdint>

#include "app/PlayDriver.h"
#include "tools/levels/LevelRun.h"

namespace levels {

// The area a stroke may use: the screen that every supported aspect shows,
// less the bars of buttons at the top and bottom.
struct DrawArea {
  float left = -4.9f, right = 4.9f, bottom = -5.3f, top = 7.6f;
};

// A stroke a player might draw for a hero in this state: mostly across the
// path the hero is about to take, sometimes anywhere in the area. The same
// seed gives the same stroke; ends are rounded to 0.01 so that a level file
// holds them exactly.
app::Stroke SampleStroke(const HeroState& hero, uint64_t seed, const DrawArea& area = {});

// The stroke with each end moved by at most radius, in a direction of the seed's choice;
// its moment stays.
app::Stroke Nudge(const app::Stroke& stroke, float radius, uint64_t seed);

uint64_t MixSeed(uint64_t a, uint64_t b);

}  // namespace levels
