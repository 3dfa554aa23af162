/*
 * Checks point, ray, line and circle queries against colliders at hand-picked positions, then the
 * loading of physics settings from JSON. The expected distances follow from the shapes' edges, and
 * boxes made without a size are one unit wide. No frame runs between placing, moving or changing a
 * collider and querying it, so queries have to see the current state. The settings test writes its
 * own file and reads both the returned settings and the engine's log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/physics/PhysicsSettings.h"
#include "support/PhysicsScene.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::LayerMask;
using engine::Vector2;

struct Queries : ::testing::Test, test::PhysicsScene {
  Collider2D* ColliderOf(GameObject* object) { return object->GetComponent<Collider2D>(); }
};

TEST_F(Queries, ACastOfNoLengthIsAPointTestLimitedToTheMask) {
  GameObject* trap = Box("trap", {0, 0}, {2, 2});
  trap->SetLayer(Layer("Trap"));
  LayerMask traps = LayerMask::GetMask({"Trap"});
  LayerMask walls = LayerMask::GetMask({"Wall"});

  // The trap covers -1 to 1 on both axes. The cases are a point inside it with its own mask, a
  // point outside at x = 3, and the inside point again with a mask that leaves the trap's layer
  // out.
  struct Case {
    Vector2 point;
    LayerMask mask;
    bool hit;
  } cases[] = {{{0.5f, 0.5f}, traps, true}, {{3, 0}, traps, false}, {{0.5f, 0.5f}, walls, false}};
  for (const Case& c : cases) {
    auto hit = physics.Linecast(c.point, c.point, c.mask);
    EXPECT_EQ(static_cast<bool>(hit), c.hit) << c.point.x << " mask " << c.mask.value;
    if (hit) {
      EXPECT_EQ(hit.collider, ColliderOf(trap));
      EXPECT_EQ(hit.distance, 0);
      EXPECT_EQ(hit.point, c.point);
    }
    // OverlapPoint has to agree with the zero-length cast in each case.
    EXPECT_EQ(physics.OverlapPoint(c.point, c.mask) != nullptr, c.hit);
  }
}

TEST_F(Queries, CastsReportEveryColliderOnTheWayNearestFirstStartingWithTheOneAroundTheOrigin) {
  GameObject* start = Box("start", {0, 0}, {2, 2});
  GameObject* far = Box("far", {8, 0});
  GameObject* near = Box("near", {4, 0});
  Box("aside", {4, 5});
  Box("beyond", {20, 0});

  // The far box was created before the near one, so creation order cannot produce the expected
  // result. The box at y = 5 is off the ray, and the one at x = 20 begins at 19.5, past the length
  // of 10.
  auto hits = physics.RaycastAll({0, 0}, {1, 0}, 10);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, ColliderOf(start));
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].collider, ColliderOf(near));
  // The near box begins at 4 - 0.5 = 3.5, and 3.5 of a length of 10 gives the fraction 0.35. The
  // normal points back towards the origin of the ray.
  EXPECT_NEAR(hits[1].distance, 3.5f, 1e-3f);
  EXPECT_NEAR(hits[1].point.x, 3.5f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-3f);
  EXPECT_NEAR(hits[1].fraction, 0.35f, 1e-3f);
  EXPECT_EQ(hits[2].collider, ColliderOf(far));

  // The first box ends at x = 1, so a ray from x = 2 starts outside it and meets the near box
  // first.
  EXPECT_EQ(physics.Raycast({2, 0}, {1, 0}).collider, ColliderOf(near));
  EXPECT_EQ(physics.Linecast({2, 0}, {3, 0}).collider, nullptr) << "a line stops at its end";
  // Run from right to left, the same row is met in reverse, so order follows the direction of the
  // line and not the x coordinate.
  EXPECT_EQ(physics.LinecastAll({10, 0}, {0, 0}).front().collider, ColliderOf(far));
}

TEST_F(Queries, TriggersAreHitUnlessQueriesLeaveThemOut) {
  GameObject* zone = Box("zone", {0, 0});
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), ColliderOf(zone));
  // The setting has to cover both kinds of query, so a point test and a ray are tried.
  physics.SetQueriesHitTriggers(false);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(physics.Raycast({-3, 0}, {1, 0}));
}

TEST_F(Queries, OverlapCircleFindsCollidersWithinReachNearestFirst) {
  GameObject* close = Box("close", {1.2f, 0});
  GameObject* touching = engine->CreateGameObject("round");
  touching->GetTransform().SetPosition({0, -2.2f});
  touching->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  GameObject* under = Box("under", {0, 0}, {0.5f, 0.5f});
  Box("far", {4, 0});

  // Reach and order go by the nearest point of a shape, not its centre. The box around the origin
  // is at 0, the close box at 1.2 - 0.5 = 0.7 and the circle at 2.2 - 0.5 = 1.7, although its
  // centre lies beyond 1.8. The far box starts at 3.5.
  auto found = physics.OverlapCircleAll({0, 0}, 1.8f);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], ColliderOf(under));
  EXPECT_EQ(found[1], ColliderOf(close));
  EXPECT_EQ(found[2], ColliderOf(touching));
  // A mask of 0 selects no layer, so nothing is found even with colliders in reach.
  EXPECT_EQ(physics.OverlapCircle({0, 0}, 1.8f, LayerMask{0}), nullptr);
}

TEST_F(Queries, ShapesFollowScaleMirrorAndConcaveOutlines) {
  GameObject* flipper = Box("flipper", {0, 0});
  auto* box = flipper->GetComponent<engine::BoxCollider2D>();
  box->SetOffset({2, 0});
  EXPECT_EQ(physics.OverlapPoint({2, 0}), box);
  // The negative x scale moves the offset from 2 to -2, and the y scale doubles the half height
  // from 0.5 to 1. That is why y = 0.9 is now inside.
  flipper->GetTransform().SetLocalScale({-1, 2, 0});  // mirrored, as a shuttle turning back
  EXPECT_EQ(physics.OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(physics.OverlapPoint({-2, 0.9f}), box);
  flipper->GetTransform().SetPosition({0, -5});  // a static collider follows its transform
  EXPECT_EQ(physics.OverlapPoint({-2, -4.1f}), box);

  GameObject* ell = engine->CreateGameObject("ell");
  ell->GetTransform().SetPosition({10, 0});
  auto* outline = ell->AddComponent<engine::PolygonCollider2D>();
  // With the object at x = 10, the first two points below fall in the two arms of the L, at local
  // (2.5, 0.5) and (0.5, 2.5). The third is at local (2, 2), between them.
  outline->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_EQ(physics.OverlapPoint({12.5f, 0.5f}), outline);
  EXPECT_EQ(physics.OverlapPoint({10.5f, 2.5f}), outline);
  EXPECT_EQ(physics.OverlapPoint({12, 2}), nullptr) << "the notch of the L is empty";

  GameObject* pill = engine->CreateGameObject("pill");
  pill->GetTransform().SetPosition({20, 0});
  auto* capsule = pill->AddComponent<engine::CapsuleCollider2D>();
  // The round ends have radius 0.5 about y = 1 and y = -1. The point 0.4 straight above the upper
  // centre is inside; the one at (0.45, 0.4) from it is about 0.6 away and so outside, though a 1
  // by 3 box would contain it.
  capsule->SetSize({1, 3});
  EXPECT_EQ(physics.OverlapPoint({20, 1.4f}), capsule);
  EXPECT_EQ(physics.OverlapPoint({20.45f, 1.4f}), nullptr) << "the ends are round";
}

TEST(PhysicsSettingsFile, ReadsGravityAndIgnoredPairsAndReportsWhatItCannotRead) {
  test::TempDir dir;
  test::TestEngine engine;
  std::filesystem::path file = dir.Path() / "Physics.json";
  // Good and bad entries are mixed so that a bad one is shown to cost only itself: the iteration
  // count falls back to 8, the pair with the unknown layer is skipped, and the rest applies. The
  // temporary stream closes at the end of the statement, before Load reads the file.
  std::ofstream(file) << R"({"gravity": [0, -3], "velocityIterations": 0,
    "ignoreCollisions": [["Line", "Line"], ["UI", "*"], ["Nowhere", "Line"]]})";
  auto settings = engine::PhysicsSettings::Load(file, engine->GetLayers(), engine->GetLog());
  int line = engine->GetLayers().IndexOf("Line"), ui = engine->GetLayers().IndexOf("UI");
  int player = engine->GetLayers().IndexOf("Player");
  EXPECT_EQ(settings.gravity, (Vector2{0, -3}));
  EXPECT_EQ(settings.velocityIterations, 8);
  EXPECT_FALSE(settings.matrix.Collides(line, line));
  EXPECT_TRUE(settings.matrix.Collides(line, player));
  // The file lists UI first with "*", so the pair is looked up here in the opposite order, and
  // below UI against itself.
  EXPECT_FALSE(settings.matrix.Collides(player, ui));
  EXPECT_FALSE(settings.matrix.Collides(ui, ui));
  std::string name = file.string();
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error,
                            name + ": \"velocityIterations\" must be a whole number above 0"));
  // Pairs are counted from 0 in the message, so index 2 is the third one.
  EXPECT_TRUE(
      engine.Logged(engine::LogLevel::Error,
                    name + ": ignoreCollisions/2: expected a pair of layer names (or \"*\")"));

  // Unparsable text replaces the earlier file. Line against Line collides again afterwards, so
  // nothing carries over from the first load.
  std::ofstream(file) << "{broken";
  auto fallback = engine::PhysicsSettings::Load(file, engine->GetLayers(), engine->GetLog());
  EXPECT_EQ(fallback.gravity, (Vector2{0, -9.81f}));
  EXPECT_TRUE(fallback.matrix.Collides(line, line));
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error,
                            name + ": not a JSON object; default physics settings used"));
}

}  // namespace
