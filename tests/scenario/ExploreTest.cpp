/*
 * Draws one stroke in a chosen level and prints how the hero moves and the line sags, then the
 * events; it asserts nothing. AX, AY, BX and BY must be set, while LV defaults to 1.
 */
#include <cstdio>
#include "character/Charactor.h"
#include "scenario/PlayFixture.h"
#include "lines/Line.h"

namespace {
class Explore : public test::PlayFixture {};
TEST_F(Explore, Trajectory) {
  const char* lv = getenv("LV"); int n = lv ? atoi(lv) : 1;
  float ax = atof(getenv("AX")), ay = atof(getenv("AY")), bx = atof(getenv("BX")), by = atof(getenv("BY"));
  Start(n);
  engine->RunSeconds(0.5);
  Stroke({ax, ay}, {bx, by});
  for (int i = 0; i < 240; ++i) {
    engine->Frame();
    auto* c = Level() ? Level()->charactor.get() : nullptr;
    if (!c) break;
    auto p = c->RootRigidbody()->Position();
    float sag = Level()->lines.empty() || !Level()->lines[0] ? 0 : Level()->lines[0]->GetMaxDeformDist();
    // Prints every sixth frame, so i = 12 appears as t=0.20.
    if (i % 6 == 0) printf("t=%.2f pos=(%.2f,%.2f) sag=%.2f frozen=%d win=%d\n", i / 60.0, p.x, p.y, sag, Frozen(), Level()->isWin);
  }
  for (auto& e : events.events) printf("event %s\n", e.name.c_str());
}
}  // namespace
