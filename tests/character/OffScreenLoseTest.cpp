#include <gtest/gtest.h>

#include <string>

#include "character/Charactor.h"
#include "scenario/PlayFixture.h"
#include "ui/LosePopup.h"
#include "ui/UIController.h"

namespace {

using engine::Vector2;

struct OffScreenLoseTest : test::PlayFixture {
  // Level 1 with the character let go by a line drawn out of its way.
  void StartFalling() {
    Start(1);
    engine->RunSeconds(0.3);
    Stroke({3, -8}, {4.5f, -8});
    ASSERT_EQ(Level()->lines.size(), 1u);
    ASSERT_FALSE(Frozen());
  }
  void Throw(Vector2 velocity) {
    for (const auto& body : Level()->charactor->rigidbodies2D) body->SetVelocity(velocity);
  }
  bool Lost() { return !events.Named("lose").empty(); }
  // Runs until the level is lost, for at most the given time; the time it took.
  double RunUntilLost(double seconds) {
    int frames = 0;
    for (; !Lost() && frames < seconds * 60; ++frames) engine->Frame();
    return frames / 60.0;
  }
};

TEST_F(OffScreenLoseTest, WithNoLineTheCharacterFallsOutAndTheLevelIsLost) {
  StartFalling();
  double took = RunUntilLost(5);
  ASSERT_TRUE(Lost());
  EXPECT_LT(took, 3);
  EXPECT_EQ(test::EventList::Get<std::string>(*events.Named("lose")[0], "reaction"), "Normal");
  EXPECT_TRUE(Level()->isLose);
  engine->RunSeconds(1.2);  // the lose sequence's delay
  LosePopup* popup = UIController::instance->losePopup.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Owner().ActiveInHierarchy());
}

TEST_F(OffScreenLoseTest, ThrownOutThroughASideTheLevelIsLostAtOnce) {
  StartFalling();
  Throw({-40, 8});
  EXPECT_LT(RunUntilLost(2), 0.6);
  EXPECT_TRUE(Lost());
}

// Gravity brings it back from above.
TEST_F(OffScreenLoseTest, AboveTheTopTheLevelGoesOn) {
  StartFalling();
  Throw({0, 30});
  bool wentAbove = false;
  for (int frame = 0; frame < 60 && !Lost(); ++frame) {
    engine->Frame();
    wentAbove = wentAbove || Level()->charactor->RootRigidbody()->Position().y > 11;
  }
  EXPECT_TRUE(wentAbove);
  EXPECT_FALSE(Lost());
}

}  // namespace
