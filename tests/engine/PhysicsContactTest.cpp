/*
 * Lets bodies meet and checks the callbacks that follow, which a log component writes to a shared
 * journal as "receiver:event:other". Tests step frame by frame until an entry appears and then
 * count entries, so both a missing callback and a doubled one are caught. They cover solid
 * contacts, triggers, layer filtering and objects that are disabled or destroyed from inside a
 * callback. The last test asks colliders for their closest point and needs no stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/PhysicsScene.h"

namespace {

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

// Matches whole entries, so "faller:enter:ground" does not count an entry of another receiver or
// event.
int Count(const std::vector<std::string>& journal, const std::string& entry) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

struct Contacts : ::testing::Test, test::PhysicsScene {
  std::vector<std::string> journal;

  // Steps until the journal holds the entry, at most two seconds.
  bool RunUntil(const std::string& entry) {
    for (int i = 0; i < 120; ++i) {
      if (Count(journal, entry) > 0) return true;
      engine->Frame();
    }
    // Looks once more after the loop, because the last of the 120 frames may have written the
    // entry.
    return Count(journal, entry) > 0;
  }
};

// The faller's collider sits on a child, so its callbacks go to the child and to the body's object.
TEST_F(Contacts, FallingBodyGetsEnterThenStayThenExitWhenLifted) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1});
  ground->AddComponent<test::ContactLog>(journal);
  GameObject* faller = engine->CreateGameObject("faller");
  faller->GetTransform().SetPosition({0, 2});
  faller->AddComponent<Rigidbody2D>();
  auto* fallerLog = faller->AddComponent<test::ContactLog>(journal);
  GameObject* shape = engine->CreateGameObject("shape", faller);
  shape->AddComponent<BoxCollider2D>();
  shape->AddComponent<test::ContactLog>(journal);

  ASSERT_TRUE(RunUntil("faller:enter:ground"));
  EXPECT_EQ(Count(journal, "shape:enter:ground"), 1);
  // The other side is named after the object that holds the collider, so the ground hears of
  // "shape", although the body belongs to "faller".
  EXPECT_EQ(Count(journal, "ground:enter:shape"), 1);
  EXPECT_EQ(Count(journal, "faller:stay:ground"), 0);  // no stay on the step of the enter
  const engine::Collision2D& hit = fallerLog->collisions.front();
  EXPECT_EQ(hit.collider->Owner().Name(), "ground");
  EXPECT_EQ(hit.ownCollider->Owner().Name(), "shape");
  ASSERT_GE(hit.pointCount, 1);
  // The ground is one unit high around 0, so its top, where they touch, is at 0.5.
  EXPECT_NEAR(hit.Point().y, 0.5f, 0.05f);
  EXPECT_GT(hit.relativeVelocity.y, 1.0f);  // the ground comes up at the falling body
  EXPECT_GT(hit.normal.y, 0.9f);            // pointing from the ground at the receiver

  engine->RunFrames(5);
  // Five frames after the enter must bring at least four stays, which leaves one frame of slack.
  EXPECT_GE(Count(journal, "faller:stay:ground"), 4);
  EXPECT_EQ(Count(journal, "faller:exit:ground"), 0);

  faller->GetTransform().SetPosition({0, 5});
  engine->Frame();
  EXPECT_EQ(Count(journal, "faller:exit:ground"), 1);
  EXPECT_EQ(Count(journal, "ground:exit:shape"), 1);
  // Holds the length of the whole journal, not only the stays, so a new entry from any of the
  // three logs fails the check below.
  size_t stays = journal.size();
  engine->Frame();
  EXPECT_EQ(journal.size(), stays) << "nothing after the exit while apart";
}

TEST_F(Contacts, TriggerReportsEnterStayAndExitButNoCollision) {
  GameObject* zone = Box("zone", {0, 0}, {4, 1});
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  zone->AddComponent<test::ContactLog>(journal);
  GameObject* faller = Body("faller", {0, 2}, {0.5f, 0.5f});
  faller->AddComponent<test::ContactLog>(journal);

  ASSERT_TRUE(RunUntil("faller:triggerExit:zone"));
  EXPECT_EQ(Count(journal, "faller:triggerEnter:zone"), 1);
  EXPECT_EQ(Count(journal, "zone:triggerEnter:faller"), 1);
  EXPECT_GE(Count(journal, "faller:triggerStay:zone"), 1);
  EXPECT_EQ(Count(journal, "zone:triggerExit:faller"), 1);
  EXPECT_EQ(Count(journal, "faller:enter:zone"), 0);
  // The faller is 0.5 high and the zone reaches down to -0.5, so they part when its centre is near
  // -0.75.
  EXPECT_LT(Y(faller), -0.5f) << "a trigger does not hold anything up";
}

TEST_F(Contacts, IgnoredLayerPairFallsThroughAndChangingALayerRefilters) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1});
  ground->AddComponent<test::ContactLog>(journal);
  GameObject* player = Body("player", {0, 2});
  player->SetLayer(Layer("Player"));
  physics.IgnoreLayerCollision(Layer("Player"), Layer("Trap"));

  // Resting on the ground first, then the ground moves to a layer the player ignores.
  ASSERT_TRUE(RunUntil("ground:enter:player"));
  engine->RunFrames(30);
  // The top of the ground at 0.5 plus half the player's height gives a resting centre of 1.
  EXPECT_NEAR(Y(player), 1.0f, 0.05f);
  // The two are already touching, so the layer change has to end a standing contact, not just
  // prevent new ones. Half a second of free fall is about 1.2, enough to take the player from 1 to
  // below 0.
  ground->SetLayer(Layer("Trap"));
  engine->RunFrames(30);
  EXPECT_LT(Y(player), 0.0f);
  EXPECT_EQ(Count(journal, "ground:exit:player"), 1);
}

TEST_F(Contacts, DisablingTheOtherColliderInsideACallbackSendsItsExitAndNothingMore) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1});
  ground->AddComponent<test::ContactLog>(journal);
  GameObject* faller = Body("faller", {0, 2});
  auto* log = faller->AddComponent<test::ContactLog>(journal);
  log->onCollisionEnter = [&](const engine::Collision2D& c) {
    EXPECT_FALSE(physics.World().IsLocked()) << "callbacks come after the step";
    // The change comes while the callbacks of this step are still going out, so the ones left have
    // to be checked against the collider's new state.
    c.collider->SetEnabled(false);
  };

  ASSERT_TRUE(RunUntil("faller:exit:ground"));
  EXPECT_EQ(Count(journal, "ground:exit:faller"), 1);
  // Once switched off, the ground hears of nothing but its exit.
  auto off = std::find(journal.begin(), journal.end(), "faller:enter:ground");
  EXPECT_EQ(std::count(off, journal.end(), "ground:enter:faller"), 0);
  engine->RunFrames(30);
  EXPECT_EQ(Count(journal, "faller:stay:ground"), 0);
  EXPECT_LT(Y(faller), 0.0f);
}

TEST_F(Contacts, DestroyingInsideACallbackEndsTheTouchForTheOtherSide) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1});
  ground->AddComponent<test::ContactLog>(journal);
  std::vector<GameObject*> fallers;
  // They stand at x = -2, 0 and 2, far enough apart not to touch each other, and start at the same
  // height, so several touches can begin in one step while the callbacks destroy their receivers.
  for (int i = 0; i < 3; ++i) {
    GameObject* faller = Body("faller" + std::to_string(i), {i * 2.0f - 2, 2});
    auto* log = faller->AddComponent<test::ContactLog>(journal);
    // The pointer is captured by value because the loop variable is gone by the time the callback
    // runs.
    log->onCollisionEnter = [this, faller](const engine::Collision2D&) { engine->Destroy(faller); };
    fallers.push_back(faller);
  }

  ASSERT_TRUE(RunUntil("ground:exit:faller2"));
  for (int i = 0; i < 3; ++i) {
    std::string name = "faller" + std::to_string(i);
    // Exactly one enter and one exit for each faller: the ground must hear the end of a touch even
    // though the other object is being destroyed.
    EXPECT_EQ(Count(journal, "ground:enter:" + name), 1);
    EXPECT_EQ(Count(journal, "ground:exit:" + name), 1);
  }
  EXPECT_TRUE(engine->Roots().size() == 1) << "only the ground is left";
}

TEST_F(Contacts, ClosestPointLiesOnTheColliderOrIsThePointInside) {
  GameObject* box = Box("box", {1, 1}, {2, 2});
  GameObject* ball = engine->CreateGameObject("ball");
  ball->GetTransform().SetPosition({-3, 0});
  ball->AddComponent<engine::CircleCollider2D>()->SetRadius(1);
  auto* boxCollider = box->GetComponent<Collider2D>();
  auto* ballCollider = ball->GetComponent<Collider2D>();

  // The box covers 0 to 2 on both axes, so (4, 5) is clamped to the corner (2, 2). The ball has
  // its centre at (-3, 0) and radius 1, so the point straight above it gives (-3, 1). A point
  // inside comes back unchanged.
  struct Case {
    Collider2D* collider;
    Vector2 point, expected;
  } cases[] = {
      {boxCollider, {5, 1}, {2, 1}},              // beside a face
      {boxCollider, {4, 5}, {2, 2}},              // off a corner
      {boxCollider, {0.5f, 1.5f}, {0.5f, 1.5f}},  // inside
      {ballCollider, {-3, 4}, {-3, 1}},
      {ballCollider, {-3.2f, 0.1f}, {-3.2f, 0.1f}},
  };
  for (const Case& c : cases) {
    // No frame has run since the objects were placed, so the answer must already reflect the
    // positions just set.
    Vector2 got = c.collider->ClosestPoint(c.point);
    EXPECT_NEAR(got.x, c.expected.x, 0.02f) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(got.y, c.expected.y, 0.02f) << c.point.x << "," << c.point.y;
  }
}

}  // namespace
