#include <gtest/gtest.h>

#include <algorithm>

#include "character/Charactor.h"
#include "lines/Line.h"
#include "scenario/PlayFixture.h"

namespace {

using engine::Vector2;

struct BounceScenarioTest : test::PlayFixture {};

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

}  // namespace
