#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "character/Charactor.h"
#include "lines/Line.h"
#include "scenario/PlayFixture.h"

namespace {

using engine::Vector2;

struct BounceScenarioTest : test::PlayFixture {
  struct Landing {
    float impulse = 0;     // of the first bounce; 0 when none came
    float deepestSag = 0;  // of the line, up to that bounce
  };
  // Draws one stroke on a fresh level 1 and follows the first landing.
  Landing FirstLanding(Vector2 from, Vector2 to) {
    events.events.clear();
    Start(1);
    engine->RunSeconds(0.5);
    Stroke(from, to);
    Landing landing;
    if (Level()->lines.empty()) return landing;
    Line* line = Level()->lines[0].get();
    for (int frame = 0; frame < 240 && events.Named("bounce").empty(); ++frame) {
      engine->Frame();  // the first one records the nodes' rest positions
      landing.deepestSag = std::max(landing.deepestSag, line->GetMaxDeformDist());
    }
    auto bounces = events.Named("bounce");
    if (!bounces.empty()) landing.impulse = test::EventList::Get<float>(*bounces[0], "impulse");
    return landing;
  }
};

// Level 1's character falls onto a stroke drawn under it and is thrown back up.
TEST_F(BounceScenarioTest, CharacterLandsOnADrawnLineAndBouncesOffIt) {
  Start(1);
  engine->RunSeconds(0.5);
  Charactor* charactor = Level()->charactor.get();
  ASSERT_TRUE(charactor);
  engine::Rigidbody2D* root = charactor->RootRigidbody();
  Vector2 held = root->Position();
  Stroke(held + Vector2{-2, -2.5f}, held + Vector2{2, -2.5f});
  ASSERT_EQ(Level()->lines.size(), 1u);
  Line* line = Level()->lines[0].get();

  float lowest = held.y, deepestSag = 0;
  bool bounced = false;
  for (int frame = 0; frame < 180 && !bounced; ++frame) {
    engine->Frame();
    if (line) deepestSag = std::max(deepestSag, line->GetMaxDeformDist());
    lowest = std::min(lowest, root->Position().y);
    bounced = !events.Named("bounce").empty();
  }
  ASSERT_TRUE(bounced);
  auto bounces = events.Named("bounce");
  ASSERT_EQ(bounces.size(), 1u);
  float impulse = test::EventList::Get<float>(*bounces[0], "impulse");
  // The impulse follows the sag of the line when the body turned back: 2 x sag + 2.
  EXPECT_GT(impulse, 2 * 0.1f + 2);
  EXPECT_LE(impulse, 2 * deepestSag + 2 + 1e-4f);
  float highestAfterBounce = lowest;
  for (int frame = 0; frame < 60; ++frame) {
    engine->Frame();
    highestAfterBounce = std::max(highestAfterBounce, root->Position().y);
  }
  // Thrown well clear of the line, above where it landed.
  EXPECT_GT(highestAfterBounce, lowest + 1.5f);
}

// The hint stroke of level 1 with its end moved in small steps: the bounce
// must follow the stroke smoothly, or no player can aim it.
TEST_F(BounceScenarioTest, MovingTheStrokeALittleChangesTheBounceALittle) {
  const Vector2 from{-3.2f, 1.2f}, to{0.3f, 0.2f};
  std::vector<Landing> sweep;
  for (int step = -10; step <= 10; ++step) {
    sweep.push_back(FirstLanding(from, to + Vector2{0.05f * step, 0}));
    const Landing& landing = sweep.back();
    ASSERT_GT(landing.impulse, 0) << "no bounce at step " << step;
    // Thrown at the bottom of the landing, not on the way down.
    EXPECT_GT(landing.impulse, 2 * 0.85f * landing.deepestSag + 2) << "step " << step;
    EXPECT_LE(landing.impulse, 2 * landing.deepestSag + 2 + 1e-4f) << "step " << step;
  }
  for (size_t i = 1; i < sweep.size(); ++i) {
    float change = std::abs(sweep[i].impulse - sweep[i - 1].impulse) / sweep[i - 1].impulse;
    EXPECT_LE(change, 0.10f) << "between steps " << i - 1 << " and " << i << ": "
                             << sweep[i - 1].impulse << " then " << sweep[i].impulse;
  }
}

}  // namespace
