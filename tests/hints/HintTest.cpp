#include <gtest/gtest.h>

#include <cmath>

#include "character/Hand.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "hints/Hint.h"
#include "support/TestEngine.h"

namespace {

// A hint object with a straight line of `points` points along x, built hidden
// like the level's hints, and the real tutorial hand.
struct HintTest : ::testing::Test {
  test::TestEngine engine;
  Hint* hint = nullptr;
  Hand* hand = nullptr;

  void Build(int points, bool useHand = true, bool withHand = true) {
    engine::GameObject* object = engine->CreateGameObject("Hint");
    object->SetActive(false);
    auto* line = object->AddComponent<engine::LineRenderer>();
    for (int i = 0; i < points; ++i) line->positions.push_back({static_cast<float>(i), 2, 0});
    hint = object->AddComponent<Hint>();
    hint->lineRenderer = line;
    hint->useHand = useHand;
    if (withHand) {
      engine::GameObject* handObject = engine->CreateGameObject("Hand", object);
      auto* anim = handObject->AddComponent<engine::SkeletonAnimation>();
      anim->SetSkeletonData(engine->GetResources().Load<engine::SkeletonData>("Skeletons/Hand"));
      hand = handObject->AddComponent<Hand>();
      hand->anim = anim;
      hand->_start = "press";
      hand->_move = "drag";
      hand->_end = "release";
      hint->handTutorial = hand;
    }
  }
  bool HandShown() const { return hand->Owner().ActiveSelf(); }
  float HandX() const { return hand->GetTransform().Position().x; }
  void Show() {
    hint->Owner().SetActive(true);
    engine->Frame();  // first frame: the hint reads its line and starts
  }
};

TEST_F(HintTest, TheHandPressesDragsAndReleasesOverAndOverInFrozenTime) {
  Build(25);
  engine->GetTime().SetTimeScale(0);
  Show();
  EXPECT_EQ(hint->lineRenderer->SortingOrder(), 99);
  ASSERT_TRUE(HandShown());
  EXPECT_FLOAT_EQ(HandX(), 0);
  EXPECT_TRUE(hand->IsPlayingAnimation("press"));

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    engine->RunSeconds(0.55);
    EXPECT_FLOAT_EQ(HandX(), 0);  // still pressing
    engine->RunSeconds(0.55);     // 0.5 s into the 1 s drag over 25 points
    EXPECT_TRUE(hand->IsPlayingAnimation("drag"));
    EXPECT_NEAR(HandX(), 12, 1.5);
    engine->RunSeconds(0.6);  // drag over, resting at the end
    EXPECT_TRUE(hand->IsPlayingAnimation("release"));
    EXPECT_FLOAT_EQ(HandX(), 24);
    engine->RunSeconds(0.45);  // next pass: pressing at the start again
    EXPECT_TRUE(hand->IsPlayingAnimation("press"));
    EXPECT_FLOAT_EQ(HandX(), 0);
  }
}

TEST_F(HintTest, AShortLineDragsForFourHundredthsPerPoint) {
  Build(2);
  Show();
  engine->RunSeconds(0.6);
  EXPECT_FALSE(hand->IsPlayingAnimation("release"));
  engine->RunSeconds(0.1);  // 0.08 s of drag and then some
  EXPECT_TRUE(hand->IsPlayingAnimation("release"));
  EXPECT_FLOAT_EQ(HandX(), 1);
}

TEST_F(HintTest, HidingDuringTheDragStopsTheLoop) {
  Build(25);
  Show();
  engine->RunSeconds(1);
  hint->HideHint();
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(hint->Owner().ActiveSelf());
  EXPECT_FALSE(hint->IsShowingHint());

  // Shown again, the line returns but the hand loop does not restart.
  hint->Owner().SetActive(true);
  engine->RunSeconds(3);
  EXPECT_FALSE(HandShown());
}

TEST_F(HintTest, WithoutTheHandOnlyTheLineShows) {
  struct Case {
    bool useHand, withHand;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    Build(5, c.useHand, c.withHand);
    Show();
    engine->RunSeconds(1);
    EXPECT_TRUE(hint->Owner().ActiveSelf());
    EXPECT_TRUE(hint->IsShowingHint());
    if (c.withHand) {
      EXPECT_FALSE(HandShown());
    }
  }
}

}  // namespace
