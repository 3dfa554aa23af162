/*
 * Checks the cue shown while a frozen level waits for the player's stroke: a pulsing glow on the
 * hero and, on level 1 but not on level 6, a prompt. The tests start a level, let it freeze, then
 * sample the glow's alpha frame by frame and read the prompt's active state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "character/Charactor.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "scenario/PlayFixture.h"
#include "ui/FrozenCue.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"

namespace {

using Kind = engine::InputEvent::Kind;
using engine::Vector2;

struct FrozenCueTest : test::PlayFixture {
  engine::GameObject& Prompt() {
    engine::Transform* prompt =
        UIController::instance->gamePlay->Owner().GetTransform().Find("DrawCue/Prompt");
    EXPECT_NE(prompt, nullptr);
    return prompt->Owner();
  }
  float GlowAlpha() {
    engine::Transform* glow = Level()->charactor->Owner().GetTransform().Find(FrozenCue::kGlowPath);
    EXPECT_NE(glow, nullptr);
    // A missing glow gives -1, which fails the checks for exactly 0 as well as those for more than
    // 0.
    return glow ? glow->Owner().GetComponent<engine::SpriteRenderer>()->color.a : -1;
  }
  // The lowest and highest glow over a second of frames.
  std::pair<float, float> GlowRange() {
    // Starting from the opposite ends lets the first samples set both bounds.
    float low = 1, high = 0;
    for (int frame = 0; frame < 60; ++frame) {
      engine->Frame();
      low = std::min(low, GlowAlpha());
      high = std::max(high, GlowAlpha());
    }
    return {low, high};
  }
};

TEST_F(FrozenCueTest, WhileTheFrozenLevelWaitsTheHeroGlowsAndAPromptShowsUntilThePress) {
  Start(1);
  EXPECT_EQ(GlowAlpha(), 0);  // not frozen yet
  engine->RunSeconds(0.3);
  ASSERT_TRUE(Frozen());
  auto [low, high] = GlowRange();
  EXPECT_GT(low, 0);
  EXPECT_GT(high - low, 0.3f);  // it pulses
  EXPECT_TRUE(Prompt().ActiveSelf());

  Input().InjectWorldPointer(Kind::PointerDown, {-3.2f, 1.2f});
  engine->Frame();
  engine->Frame();
  EXPECT_EQ(GlowAlpha(), 0);
  EXPECT_FALSE(Prompt().ActiveSelf());
  // Finishing the stroke unfreezes the level, and the cue has to stay gone then too, not just
  // during the press.
  Input().InjectWorldPointer(Kind::PointerMove, {0.3f, 0.2f});
  engine->Frame();
  Input().InjectWorldPointer(Kind::PointerUp, {0.3f, 0.2f});
  engine->RunSeconds(0.2);
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(GlowAlpha(), 0);
  EXPECT_FALSE(Prompt().ActiveSelf());
}

TEST_F(FrozenCueTest, LaterLevelsGlowWithoutThePrompt) {
  Start(6);
  engine->RunSeconds(0.3);
  ASSERT_TRUE(Frozen());
  EXPECT_GT(GlowRange().first, 0);
  EXPECT_FALSE(Prompt().ActiveSelf());
}

}  // namespace
