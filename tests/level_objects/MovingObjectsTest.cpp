/*
 * Checks an object that glides between random points on the screen's edge. The fixture sets the
 * screen and camera sizes before adding the mover, and runs one frame so that it can start.
 * Because the targets are random, the tests check distance covered and geometric limits instead of
 * exact positions.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "level_objects/MoveRandomOnScreen.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

struct MoveRandomOnScreenTest : ::testing::Test {
  test::TestEngine engine;
  MoveRandomOnScreen* mover = nullptr;

  void SetUp() override {
    engine->SetScreenSize(1000, 2000);
    // The orthographic size is half the view's height, so the view is 20 high and, at 1000 by 2000
    // pixels, 10 wide. Around the origin its edges lie at x = ±5 and y = ±10.
    engine->CreateGameObject("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 10;
    mover = engine->CreateGameObject("Bird")->AddComponent<MoveRandomOnScreen>();
    engine->Frame();
  }
  Vector2 Where() const { return mover->GetTransform().Position().XY(); }
  // The distance covered over the next second.
  float Travel() {
    // Adds up the steps of 60 frames, so a turn along the way does not shorten the result. Calling
    // it advances the engine.
    float travelled = 0;
    for (int i = 0; i < 60; ++i) {
      Vector2 before = Where();
      engine->Frame();
      travelled += Vector2::Distance(before, Where());
    }
    return travelled;
  }
};

TEST_F(MoveRandomOnScreenTest, GlidesFromEdgeToEdgeAndGoesOnAfterBeingHiddenMidMove) {
  EXPECT_FLOAT_EQ(mover->Screen().x, 10);
  EXPECT_FLOAT_EQ(mover->Screen().y, 20);
  engine->RunSeconds(6);  // a few moves: each ends on an edge far from where it began
  EXPECT_GT(Travel(), 0.5f);

  engine->RunSeconds(0.3);
  // The object must be hidden in the middle of a move, or the interruption would not be tested.
  ASSERT_TRUE(mover->isMoving);
  mover->Owner().SetActive(false);
  Vector2 hiddenAt = Where();
  engine->RunSeconds(1);
  EXPECT_EQ(Where(), hiddenAt);  // a hidden object does not glide on
  mover->Owner().SetActive(true);
  engine->RunSeconds(6);
  EXPECT_GT(Travel(), 0.5f);
  EXPECT_TRUE(mover->isMoving);
}

TEST_F(MoveRandomOnScreenTest, EdgePointsLieOnTheEdgeHalfADiagonalAway) {
  // The square root of 500, halved, is about 11.18.
  const float halfDiagonal = std::sqrt(10.0f * 10 + 20 * 20) / 2;
  // From here the whole top edge is too near, its far corner being about 9.06 away, while the left
  // edge qualifies from y = 2.37 or so downwards.
  mover->GetTransform().SetPosition({4, 9, 0});  // near a corner most of the edge qualifies
  for (int i = 0; i < 50; ++i) {
    Vector2 p = mover->GetRandomPointOnEdge();
    // One coordinate must be at its limit; the two bounds below rule out points beyond the
    // corners.
    bool onEdge = std::abs(std::abs(p.x) - 5) < 1e-4f || std::abs(std::abs(p.y) - 10) < 1e-4f;
    EXPECT_TRUE(onEdge) << p.x << "," << p.y;
    EXPECT_LE(std::abs(p.x), 5 + 1e-4f);
    EXPECT_LE(std::abs(p.y), 10 + 1e-4f);
    EXPECT_GE(Vector2::Distance(p, {4, 9}), halfDiagonal - 1e-4f);
  }
}

}  // namespace
