/*
 * Puts hazards from their templates into a running level 1 and checks what they do to the hero, to
 * each other's timing and to a drawn line. The fixture starts the level and waits for the frozen
 * state; a test then places its objects, lets time run and reads the face, the effects and the
 * lose event. Tests about timing make the hero kinematic first, so that no fall ends the level
 * while they watch. The last test needs no level and builds its own engine to measure the screen
 * walls.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/Charactor.h"
#include "character/RandomAvatar.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "level_objects/Cannons.h"
#include "level_objects/EffectManager.h"
#include "level_objects/MoveObjV2.h"
#include "level_objects/ScreenCollider.h"
#include "level_objects/Trap.h"
#include "level_objects/TrapMoving.h"
#include "scenario/PlayFixture.h"
#include "ui/LosePopup.h"
#include "ui/UIController.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Level 1 (no hazards of its own) with real hazard templates put into it.
class HazardScenarioTest : public test::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Start(1);
    engine->RunFrames(20);  // past the start freeze
    ASSERT_TRUE(Frozen());
  }
  // Makes the object a child of the level and puts it at depth 0. A template that cannot be loaded
  // is recorded as a failure and gives null.
  GameObject* Place(const std::string& name, Vector2 at) {
    auto source = engine->GetResources().Load<engine::Template>(name);
    EXPECT_TRUE(source) << name;
    if (!source) return nullptr;
    GameObject* object = engine::Instantiate(*source, &Level()->Owner());
    object->GetTransform().SetPosition({at.x, at.y, 0});
    return object;
  }
  Vector2 Hero() { return Level()->charactor->RootRigidbody()->Position(); }
  // The name of the animation now playing. Tests compare only its beginning, such as "boom" or
  // "dien", so differently numbered or named variants pass.
  std::string Face() {
    return Level()->charactor->avatar->GetComponent<engine::SkeletonComponent>()->AnimationName();
  }
  // Lets the hero fall until the level is lost, for at most a few seconds.
  void FallUntilLost() {
    // The level is still frozen after SetUp, so without this the hero would hang in place until
    // the loop runs out.
    Level()->StopFreezeTime();
    for (int i = 0; i < 300 && !Level()->isLose; ++i) engine->Frame();
    // The assertion leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(Level()->isLose);
  }
  std::string LoseReaction() {
    auto loses = events.Named("lose");
    // Reads the latest lose event. With none, the empty text makes the comparison fail without
    // touching an empty list.
    return loses.empty() ? "" : test::EventList::Get<std::string>(*loses.back(), "reaction");
  }
  bool BoomPlaying() {
    for (const auto& fx : EffectManager::instance->boomFXs)
      if (fx && fx->IsPlaying()) return true;
    return false;
  }
};

struct BombCase {
  const char* hazard;
  bool explodes;
};
class BombTest : public HazardScenarioTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombTest, BoomsAndOnlyAnUnburningOneExplodes) {
  // Placed 2.5 units straight below the hero, so the fall leads onto it.
  GameObject* hazard = Place(GetParam().hazard, Hero() - Vector2{0, 2.5f});
  // Fire and bomb share the same reaction, so both give the boom face and the reason "Bomb"; only
  // the explosion effect tells them apart.
  ASSERT_EQ(hazard->GetComponent<Trap>()->hitReaction, Trap::HitReaction::Bomb);
  FallUntilLost();
  EXPECT_TRUE(hazard->GetComponent<Trap>()->IsCollision());
  EXPECT_TRUE(Face().starts_with("boom")) << Face();
  EXPECT_EQ(BoomPlaying(), GetParam().explodes);
  EXPECT_EQ(LoseReaction(), "Bomb");
}

INSTANTIATE_TEST_SUITE_P(FireAndBomb, BombTest,
                         ::testing::Values(BombCase{"Hazards/Fire", false},
                                           BombCase{"Hazards/Bomb", true}),
                         [](const auto& info) { return info.param.explodes ? "Bomb" : "Fire"; });

TEST_F(HazardScenarioTest, ElectricFenceShocksWithTheCharactersOwnEffect) {
  Place("Hazards/ElectricFence", Hero() - Vector2{0, 2.5f});
  FallUntilLost();
  EXPECT_TRUE(Level()->charactor->electricFx->ActiveSelf());
  EXPECT_TRUE(Face().starts_with("dien")) << Face();
  EXPECT_FALSE(BoomPlaying());
  EXPECT_EQ(LoseReaction(), "Electric");
}

TEST_F(HazardScenarioTest, ASecondHazardTouchedAfterTheFirstDoesNothing) {
  GameObject* spikes = Place("Hazards/Spikes", Hero() - Vector2{0, 2.5f});
  // The spikes are made their own lose position, so the popup's target reveals which hazard caused
  // the loss.
  spikes->GetComponent<Trap>()->losePositon = &spikes->GetTransform();
  // Kept well to the side, so that the spikes are met first.
  GameObject* saw = Place("Hazards/Saw", {4, -7});
  FallUntilLost();
  EXPECT_EQ(UIController::instance->losePopup->losePos.get(), &spikes->GetTransform());
  std::string face = Face();
  // The saw is moved onto the tumbling hero.
  for (int i = 0; i < 30; ++i) {
    // Repeated before each of 30 frames because the hero keeps moving. The saw must neither
    // register a collision, change the face nor add a second lose event.
    saw->GetTransform().SetPosition({Hero().x, Hero().y, 0});
    engine->Frame();
  }
  EXPECT_FALSE(saw->GetComponent<Trap>()->IsCollision());
  EXPECT_EQ(Face(), face);
  EXPECT_EQ(events.Named("lose").size(), 1u);
}

// Bodies tagged "Player" dropped into the cannon's trigger enter it.
TEST_F(HazardScenarioTest, CannonFiresOnceAndReloadsOnGameTimeOnly) {
  Level()->StopFreezeTime();
  Level()->charactor->SetKinematic(true);
  GameObject* cannon = Place("Hazards/Cannon", {-3, -5});
  auto* cannons = cannon->GetComponent<Cannons>();
  // The centre of the trigger: the cannon's position plus the offset of its box.
  Vector2 inside = cannon->GetTransform().Position().XY() +
                   cannon->GetComponent<engine::BoxCollider2D>()->Offset();
  GameObject* visitor = nullptr;
  // Each call replaces the visitor with a new body, since one that is already inside would not
  // enter again. Without gravity it stays in the trigger, and three frames give the physics time
  // to notice it.
  auto enter = [&] {
    if (visitor) engine->Destroy(visitor);
    visitor = engine->CreateGameObject("Visitor", &Level()->Owner());
    visitor->SetTag("Player");
    visitor->GetTransform().SetPosition({inside.x, inside.y, 0});
    visitor->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    visitor->AddComponent<engine::CircleCollider2D>();
    engine->RunFrames(3);
  };
  // Bullets are children of the cannon that carry a Trap; its other children are not counted.
  auto bullets = [&] {
    int count = 0;
    for (const auto& child : cannon->Children()) count += child->GetComponent<Trap>() ? 1 : 0;
    return count;
  };
  enter();
  EXPECT_EQ(bullets(), 1);
  // False right after a shot and true again once reloaded, so this tells whether the cannon is
  // ready.
  EXPECT_FALSE(cannons->HasShoot());
  // A new bullet is added at the end of the children, so the last one is the shot just fired.
  GameObject* bullet = cannon->Children().back().get();
  EXPECT_GT(bullet->GetComponent<engine::Rigidbody2D>()->Velocity().x, 8);

  enter();  // well within 1.5 s
  EXPECT_EQ(bullets(), 1);

  // Three seconds pass with game time stopped, twice the reload time, and the cannon must still be
  // empty. With time running again, 1.6 s is just over the 1.5 s it needs.
  engine->GetTime().SetTimeScale(0);
  engine->RunSeconds(3);
  EXPECT_FALSE(cannons->HasShoot());
  engine->GetTime().SetTimeScale(1);
  engine->RunSeconds(1.6);
  EXPECT_TRUE(cannons->HasShoot());
  enter();
  EXPECT_EQ(bullets(), 2);
}

TEST_F(HazardScenarioTest, FrozenTimeStopsAMovingHazardButNotAMovingProp) {
  Level()->charactor->SetKinematic(true);
  GameObject* saw = Place("Hazards/MovingSaw", {1, -5});
  GameObject* cloud = Place("Objects/MovingCloud", {1, 6});
  engine->GetTime().SetTimeScale(1);
  engine->RunSeconds(0.6);  // both have left their start delay behind
  ASSERT_TRUE(saw->GetComponent<TrapMoving>()->IsMoving());
  ASSERT_TRUE(cloud->GetComponent<MoveObjV2>()->IsMoving());

  // At time scale 0 the saw must stand exactly still. The cloud has to cover more than 0.5 units
  // in half a second, so it cannot depend on game time.
  engine->GetTime().SetTimeScale(0);
  engine->Frame();  // a leg places the object before it counts the frame's time
  engine::Vector3 sawAt = saw->GetTransform().Position();
  engine::Vector3 cloudAt = cloud->GetTransform().Position();
  engine->RunSeconds(0.5);
  EXPECT_EQ(saw->GetTransform().Position(), sawAt);
  EXPECT_GT(engine::Vector3::Distance(cloud->GetTransform().Position(), cloudAt), 0.5f);
}

TEST_F(HazardScenarioTest, ALineDrawnIntoAMovingHazardSendsItBack) {
  GameObject* saw = Place("Hazards/MovingSaw", {2, -5});  // shuttles from x 0.5 to 3.5
  auto* moving = saw->GetComponent<TrapMoving>();
  float lineX = 2.6f;
  // Time runs for the start delay, then is frozen again while the line is drawn.
  Level()->StopFreezeTime();
  Level()->charactor->SetKinematic(true);
  engine->RunSeconds(0.4);
  // Waits until the saw is at x 1.4 or beyond (2.6 - 1.2), still short of the line to come; the
  // 120 frames are only a limit.
  for (int i = 0; i < 120 && saw->GetTransform().Position().x < lineX - 1.2f; ++i) engine->Frame();
  ASSERT_TRUE(moving->Is1to2());
  Level()->FreezeTime();
  // Runs from y -3.5 to -6.5 and so crosses the saw's path at y -5. Nothing restarts time by hand
  // afterwards: finishing the stroke has to do it, or the saw would never reach the line.
  Stroke({lineX, -3.5f}, {lineX, -6.5f});
  Level()->charactor->SetKinematic(true);
  for (int i = 0; i < 120 && moving->Is1to2(); ++i) engine->Frame();
  ASSERT_FALSE(moving->Is1to2());
  // The turn moves the saw's far end to the place where it met the line: left of 2.6 and no longer
  // at 3.5.
  float turnedAt = moving->pos2.x;
  EXPECT_LT(turnedAt, lineX);
  EXPECT_GT(turnedAt, 0.5f);
  EXPECT_LT(saw->GetTransform().LocalScale().x, 0);  // mirrored at the turn
  float x = saw->GetTransform().Position().x;
  engine->RunFrames(20);
  // After 20 more frames the saw must be further left, so it really travels back and has not just
  // stopped.
  EXPECT_LT(saw->GetTransform().Position().x, x);
}

TEST(ScreenWallsTest, FitATallScreenWithOrthographicSizeTen) {
  test::TestEngine engine;
  engine->SetScreenSize(1080, 1920);
  GameObject* eye = engine->CreateGameObject("Main Camera");
  // The camera is tagged and sized before the walls are created, since they are fitted to its
  // view.
  eye->SetTag("MainCamera");
  eye->AddComponent<engine::Camera>()->orthographicSize = 10;
  auto walls = engine->GetResources().Load<engine::Template>("Objects/ScreenWalls");
  ASSERT_TRUE(walls);
  auto* screen = engine::Instantiate<ScreenCollider>(*walls);
  ASSERT_TRUE(screen);
  engine->Frame();
  EXPECT_EQ(ScreenCollider::instance.get(), screen);
  struct Wall {
    engine::BoxCollider2D* collider;
    Vector2 size, offset;
  };
  // Size 10 is half the height, so the view is 20 high and 20 * 1080 / 1920 = 11.25 wide. The side
  // walls therefore sit at 5.625 on either side, the others at 10 above and below, each 0.05
  // thick.
  for (Wall w : {Wall{screen->topCollider.get(), {11.25f, 0.05f}, {0, 10}},
                 Wall{screen->bottomCollider.get(), {11.25f, 0.05f}, {0, -10}},
                 Wall{screen->leftCollider.get(), {0.05f, 20}, {-5.625f, 0}},
                 Wall{screen->rightCollider.get(), {0.05f, 20}, {5.625f, 0}}}) {
    ASSERT_TRUE(w.collider);
    EXPECT_NEAR(w.collider->Size().x, w.size.x, 1e-4);
    EXPECT_NEAR(w.collider->Size().y, w.size.y, 1e-4);
    EXPECT_NEAR(w.collider->Offset().x, w.offset.x, 1e-4);
    EXPECT_NEAR(w.collider->Offset().y, w.offset.y, 1e-4);
  }
}

}  // namespace
