/*
 * Steps small 2D scenes frame by frame and checks what springs, a spring chain, a hinge and a
 * distance joint do to the bodies they hold. A test creates bodies with Body, adds a joint
 * component to one, connects it to another body or leaves it pinned to the world, runs frames,
 * then reads positions, angles or speeds back within a tolerance. Gravity is turned off where the
 * joint or motor alone should decide the motion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Joints2D.h"
#include "support/PhysicsScene.h"

namespace {

using engine::GameObject;
using engine::HingeJoint2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::SpringJoint2D;
using engine::Vector2;

struct Joints : ::testing::Test, test::PhysicsScene {
  float Gap(GameObject* a, GameObject* b) {
    return Vector2::Distance(a->GetTransform().Position().XY(), b->GetTransform().Position().XY());
  }
};

TEST_F(Joints, SpringPullsBackToItsMeasuredDistance) {
  physics.SetGravity({0, 0});
  GameObject* anchor = Body("anchor", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
  GameObject* weight = Body("weight", {1, 0}, {0.2f, 0.2f});
  auto* spring = weight->AddComponent<SpringJoint2D>();
  spring->SetFrequency(2);
  spring->SetDampingRatio(0.5f);
  spring->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  engine->Frame();
  // The test sets no distance, so the expected 1 is the gap between (0, 0) and (1, 0). The frame
  // above has to run first, because the joint is made then, while the weight is still at rest.
  EXPECT_NEAR(spring->Distance(), 1, 1e-4f) << "measured when the joint was made";

  weight->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
  // The peak is recorded because the final gap of 1 would also be reached by a weight that had not
  // moved at all.
  float longest = 0;
  for (int i = 0; i < 30; ++i) {
    engine->Frame();
    longest = std::max(longest, Gap(anchor, weight));
  }
  EXPECT_GT(longest, 1.15f);
  engine->RunFrames(240);
  EXPECT_NEAR(Gap(anchor, weight), 1, 0.02f);
  EXPECT_EQ(anchor->GetTransform().Position().XY(), (Vector2{0, 0}));
}

// The shape of the game's lines: kinematic ends, dynamic nodes sprung to their predecessor.
TEST_F(Joints, SpringChainFixedAtBothEndsSagsAndHolds) {
  std::vector<GameObject*> nodes;
  for (int i = 0; i < 11; ++i) {
    bool end = i == 0 || i == 10;
    GameObject* node = Body("node" + std::to_string(i), {i * 0.35f, 0}, {0.1f, 0.1f},
                            end ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    auto* spring = node->AddComponent<SpringJoint2D>();
    spring->SetFrequency(10);
    spring->SetDampingRatio(0.3f);
    // The first node has no predecessor, so its spring is disabled instead of being left without a
    // connected body.
    if (i == 0)
      spring->SetEnabled(false);
    else
      spring->SetConnectedBody(nodes.back()->GetComponent<Rigidbody2D>());
    nodes.push_back(node);
  }
  engine->RunFrames(180);
  EXPECT_EQ(Y(nodes.front()), 0);
  EXPECT_EQ(Y(nodes.back()), 0);
  EXPECT_LT(Y(nodes[5]), -0.02f);
  EXPECT_GT(Y(nodes[5]), -1.0f) << "the chain holds the middle up";
  // Node 2 is closer to a fixed end than node 5, the middle one, so it has to hang higher.
  EXPECT_LT(Y(nodes[5]), Y(nodes[2]));
}

TEST_F(Joints, HingeSwingsAboutItsAnchorWithinItsLimitsAndItsMotorTurns) {
  GameObject* arm = Body("arm", {1, 0}, {2, 0.2f});
  auto* hinge = arm->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-1, 0});  // pinned to the world at (0, 0)
  hinge->SetUseLimits(true);
  hinge->SetLimits(-30, 30);
  float lowest = 0;
  for (int i = 0; i < 120; ++i) {
    engine->Frame();
    // Gravity turns the arm clockwise, which counts as negative, so the minimum shows how far it
    // swung before the limit stopped it.
    lowest = std::min(lowest, hinge->JointAngle());
  }
  EXPECT_NEAR(lowest, -30, 1.5f);
  EXPECT_NEAR(arm->GetTransform().Rotation(), -30, 1.5f);
  Vector2 pin = engine::Vector2{-1, 0};
  // The arm's centre moves as it swings, so the pin is checked by carrying the local anchor (-1,
  // 0) into the world, where it must still lie at the origin.
  Vector2 pinnedAt = arm->GetTransform().TransformPoint(pin).XY();
  EXPECT_NEAR(pinnedAt.x, 0, 0.01f);
  EXPECT_NEAR(pinnedAt.y, 0, 0.01f);

  // The limits must go first, or the motor would be stopped at 30 degrees. Without gravity the
  // motor alone sets the speed.
  hinge->SetUseLimits(false);
  physics.SetGravity({0, 0});
  hinge->SetUseMotor(true);
  hinge->SetMotor(90, 1000);
  engine->RunFrames(60);
  EXPECT_NEAR(arm->GetComponent<Rigidbody2D>()->AngularVelocity(), 90, 1);
}

TEST_F(Joints, RopeLimitsOnlyTheLongestDistance) {
  GameObject* anchor = Body("anchor", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Static);
  GameObject* weight = Body("weight", {0, -0.5f}, {0.2f, 0.2f});
  auto* rope = weight->AddComponent<engine::DistanceJoint2D>();
  rope->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  rope->SetDistance(2);
  rope->SetMaxDistanceOnly(true);
  engine->RunFrames(120);
  EXPECT_NEAR(Gap(anchor, weight), 2, 0.02f);
  // The weight hangs at full length by now. Moving it towards the anchor shortens the gap, which a
  // joint that held the distance both ways would prevent.
  weight->GetComponent<Rigidbody2D>()->SetVelocity({0, 5});
  engine->RunFrames(5);
  EXPECT_LT(Gap(anchor, weight), 1.8f) << "slack rope does not push";
}

TEST_F(Joints, AJointWaitsForItsConnectedBodyAndRebuildsWhenItReturns) {
  physics.SetGravity({0, 0});
  GameObject* anchor = Body("anchor", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
  anchor->SetActive(false);
  GameObject* weight = Body("weight", {1, 0}, {0.2f, 0.2f});
  auto* spring = weight->AddComponent<SpringJoint2D>();
  spring->SetFrequency(0);  // rigid
  spring->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  engine->Frame();
  EXPECT_EQ(spring->Joint(), nullptr);

  anchor->SetActive(true);
  engine->Frame();
  ASSERT_NE(spring->Joint(), nullptr);
  anchor->SetActive(false);
  // No frame runs between the deactivation and this check, so the joint must be gone at once and
  // not at the next step.
  EXPECT_EQ(spring->Joint(), nullptr) << "goes with the connected body";
  anchor->SetActive(true);
  // The push is at right angles to the joint. A rebuilt rigid joint bends the path into a circle
  // of radius 1, while a free weight would fly off in a straight line.
  weight->GetComponent<Rigidbody2D>()->SetVelocity({0, 3});
  engine->RunFrames(30);
  EXPECT_NEAR(Gap(anchor, weight), 1, 0.01f);
}

}  // namespace
