/*
 * These tests check how touches on a ragdoll's body parts reach the character and its level,
 * within the real main scene. The fixture loads the scene, makes sure a level is running, adds a
 * ragdoll and holds it still; tests then place small bodies on chosen parts and run a few frames
 * so that physics reports the contact. Results are read from the character's line contact, the
 * level's outcome flags and the time scale. Level state is shared by these checks, so contacts and
 * flags must be cleared, or the engine restarted, between cases within a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/Charactor.h"
#include "character/FollowCharactorPos.h"
#include "character/RandomAvatar.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "level_objects/Target.h"
#include "level_objects/Trap.h"
#include "lines/Line.h"
#include "lines/LineNode.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// The real main scene playing its first level, with a held ragdoll in it.
struct CharactorPoseTest : ::testing::Test {
  test::TestEngine engine;
  Level* level = nullptr;
  Charactor* charactor = nullptr;

  void SetUp() override { Start(); }

  // Starts the game in play on level 1, then puts in a held ragdoll.
  void Start() {
    // Cleared before the asserts below, which can leave this function early; a failed restart then
    // does not keep a pointer into the run before.
    charactor = nullptr;
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    engine->Frame();
    ASSERT_TRUE(GameController::instance);
    // The scene may or may not open a level by itself, so level 1 is loaded only when none is
    // current.
    if (!GameController::instance->currentLevel) {
      GameController::instance->LoadLevel(1);
      engine->Frame();
    }
    ASSERT_TRUE(GameController::instance->currentLevel);
    level = GameController::instance->currentLevel.get();
    auto ragdoll = engine->GetResources().Load<engine::Template>("Characters/Ragdoll");
    ASSERT_TRUE(ragdoll);
    charactor = engine::Instantiate<Charactor>(*ragdoll, &level->Owner());
    charactor->GetTransform().SetPosition(Vector2{0, 20});
    // The level freezes time a moment after it starts; play runs again after a stroke.
    engine->RunSeconds(0.5);
    level->StopFreezeTime();
    // The ragdoll is held only after the half second above has run, so its parts need not be
    // exactly where they were placed. Tests ask Part for positions and do not work them out from
    // (0, 20).
    charactor->SetKinematic(true);
  }

  GameObject& Part(const std::string& name) {
    for (const auto& body : charactor->rigidbodies2D)
      if (body->Owner().Name() == name) return body->Owner();
    // A reference has to be returned even for an unknown name, so the failure is recorded and the
    // character's own object stands in.
    ADD_FAILURE() << "no part " << name;
    return charactor->Owner();
  }
  // A free body with a small collider placed on a point, so it touches what is there.
  GameObject* Toucher(const char* name, Vector2 at, GameObject* parent = nullptr,
                      bool trigger = false) {
    GameObject* object = engine->CreateGameObject(name, parent);
    object->GetTransform().SetPosition(at);
    auto* collider = object->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.1f);
    collider->SetIsTrigger(trigger);
    // Without gravity the body stays on its point until the contact has been reported.
    object->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    return object;
  }
  // A line with one node sitting on a point.
  Line* LineTouching(Vector2 at) {
    GameObject* object = engine->CreateGameObject("Line");
    Line* line = object->AddComponent<Line>();
    // The node is a child of the line's object, so destroying that object takes the touching body
    // away with it.
    line->lineNodes.push_back(Toucher("Node", at, object)->AddComponent<LineNode>());
    return line;
  }
  std::string FaceAnimation() {
    return charactor->avatar->GetComponent<engine::SkeletonComponent>()->AnimationName();
  }
};

TEST_F(CharactorPoseTest, EveryBodyPartStartsTheLineContact) {
  for (const auto& body : charactor->rigidbodies2D) {
    GameObject& part = body->Owner();
    Line* line = LineTouching(part.GetTransform().Position().XY());
    // The new collider needs physics steps before a contact is reported, so the result is not read
    // straight after creation.
    engine->RunFrames(2);
    EXPECT_TRUE(charactor->check) << part.Name();
    EXPECT_EQ(charactor->currentLine.get(), line) << part.Name();
    EXPECT_TRUE(FaceAnimation().starts_with("z-drop")) << part.Name() << ": " << FaceAnimation();

    engine->Destroy(&line->Owner());
    engine->Frame();
    // The flag is reset by hand because a character that is already in a contact ignores further
    // lines. Left set, it would let the next part pass this check without being touched.
    charactor->check = false;
  }
}

TEST_F(CharactorPoseTest, GoalAndHazardTouchesBlockTheLevelOnce) {
  struct Case {
    const char* part;
    bool goal;
    bool trigger;
  };
  // The four cases cover goal and hazard, as solid collider and as trigger, on four different
  // parts, so no single part or kind of contact can carry the result.
  for (Case c : {Case{"Head", true, false}, Case{"LegL", true, true}, Case{"ArmR", false, false},
                 Case{"Body", false, true}}) {
    // Each case starts a new run: an ended level keeps its outcome.
    engine.Restart();
    Start();
    charactor->SetKinematic(false);  // a trigger needs a moving body to be entered
    GameObject* object =
        Toucher("Thing", Part(c.part).GetTransform().Position().XY(), nullptr, c.trigger);
    // A kinematic body is not pushed away by the released ragdoll, so the two still overlap when
    // contacts are gathered.
    object->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    Target* target = c.goal ? object->AddComponent<Target>() : nullptr;
    Trap* trap = c.goal ? nullptr : object->AddComponent<Trap>();
    // A second hazard touched afterwards must not count.
    Trap* late = Toucher("Late", Part("Body").GetTransform().Position().XY() + Vector2{0, 0.1f})
                     ->AddComponent<Trap>();
    // The late trap is hidden before any frame runs, so it cannot be touched until the first
    // contact has decided the level.
    late->Owner().SetActive(false);

    engine->RunFrames(2);
    std::string name = std::string(c.part) + (c.trigger ? " trigger" : " collision");
    EXPECT_TRUE(level->blockLevel) << name;
    if (target) {
      EXPECT_TRUE(target->IsCollision()) << name;
    }
    if (trap) {
      EXPECT_TRUE(trap->IsCollision()) << name;
    }
    // The trap now appears on the body while blockLevel is set. Its contact must be ignored, so it
    // stays unmarked after the same two frames that were enough for the first object.
    late->Owner().SetActive(true);
    engine->RunFrames(2);
    EXPECT_FALSE(late->IsCollision()) << name;
  }
}

TEST_F(CharactorPoseTest, NothingIsRoutedOnceTheOutcomeIsSet) {
  for (bool Level::*flag : {&Level::isWin, &Level::isLose, &Level::blockLevel}) {
    // Only one flag is set per pass, which shows that any one of the three is enough to stop the
    // routing.
    level->isWin = level->isLose = level->blockLevel = false;
    level->*flag = true;
    Line* line = LineTouching(Part("Body").GetTransform().Position().XY());
    Trap* trap = Toucher("Trap", Part("Head").GetTransform().Position().XY())->AddComponent<Trap>();
    engine->RunFrames(2);
    EXPECT_FALSE(charactor->check);
    EXPECT_FALSE(trap->IsCollision());
    engine->Destroy(&line->Owner());
    engine->Destroy(&trap->Owner());
    // The removed objects are gone after this frame, so they cannot touch the ragdoll in the next
    // pass.
    engine->Frame();
  }
}

TEST_F(CharactorPoseTest, SlowZoneFreezesTimeAndGoesAway) {
  charactor->SetKinematic(false);
  GameObject* zone = engine->CreateGameObject("SlowZone");
  zone->SetTag("SlowZone");
  // The box is 1 high and centred 1.5 below the leg, so its top lies 1 unit under the leg's
  // centre. The ragdoll therefore falls into it and does not start inside.
  zone->GetTransform().SetPosition(Part("LegL").GetTransform().Position().XY() - Vector2{0, 1.5f});
  auto* box = zone->AddComponent<engine::BoxCollider2D>();
  box->SetSize({6, 1});
  box->SetIsTrigger(true);

  // The loop ends as soon as the zone hides itself; the limit of 120 frames keeps a missed zone
  // from hanging the test.
  for (int i = 0; i < 120 && zone->ActiveSelf(); ++i) engine->Frame();
  EXPECT_FALSE(zone->ActiveSelf());
  EXPECT_EQ(engine->GetTime().TimeScale(), 0);
  EXPECT_TRUE(level->isSlowing);
  EXPECT_FALSE(level->blockLevel);
}

TEST_F(CharactorPoseTest, AReadyMadeLineResumesFrozenTime) {
  // Both lines lie far from the ragdoll, so no physical contact interferes and StartCheck is
  // reached only by the direct calls.
  Line* ready = LineTouching({50, 50});
  ready->stopSlowMotion = true;
  Line* drawn = LineTouching({60, 50});
  engine->Frame();

  level->FreezeTime();
  // A line without stopSlowMotion begins a contact but must leave time frozen.
  charactor->StartCheck(drawn);
  EXPECT_EQ(engine->GetTime().TimeScale(), 0);

  // The contact with the drawn line is still open and would make the next StartCheck do nothing.
  charactor->check = false;
  charactor->StartCheck(ready);
  EXPECT_EQ(engine->GetTime().TimeScale(), 1);
  EXPECT_GT(engine->GetTime().FixedDeltaTime(), 0);
  EXPECT_FALSE(level->isSlowing);
}

TEST_F(CharactorPoseTest, FollowerJumpsToTheCharacterEachTimeItIsShown) {
  // The follower is expected to track the level's own character, not the ragdoll that the fixture
  // added.
  Charactor* own = level->charactor.get();
  ASSERT_TRUE(own);
  Vector2 root = own->RootRigidbody()->Position();
  for (auto followBy : {FollowCharactorPos::FollowBy::X, FollowCharactorPos::FollowBy::Y}) {
    GameObject* object = engine->CreateGameObject("Follower", &level->Owner());
    object->SetActive(false);
    // The start differs from the target on all axes, so the followed axis, the kept axis and the
    // reset of z to 0 can be told apart. Following X, for example, gives (root.x, -3, 0).
    object->GetTransform().SetPosition(engine::Vector3{7, -3, 2});
    object->AddComponent<FollowCharactorPos>()->followBy = followBy;
    object->SetActive(true);
    // No frame runs between showing the object and reading it, so the jump has to happen during
    // activation.
    engine::Vector3 at = object->GetTransform().Position();
    bool byX = followBy == FollowCharactorPos::FollowBy::X;
    EXPECT_FLOAT_EQ(at.x, byX ? root.x : 7);
    EXPECT_FLOAT_EQ(at.y, byX ? -3 : root.y);
    EXPECT_EQ(at.z, 0);

    // Shown again after the character moved: it follows again.
    object->SetActive(false);
    object->GetTransform().SetPosition(engine::Vector3{7, -3, 2});
    own->RootRigidbody()->GetTransform().SetPosition(root + Vector2{1, 1});
    object->SetActive(true);
    at = object->GetTransform().Position();
    EXPECT_FLOAT_EQ(byX ? at.x : at.y, byX ? root.x + 1 : root.y + 1);
    // The root goes back to its place so that the second axis starts from the same position as the
    // first.
    own->RootRigidbody()->GetTransform().SetPosition(root);
  }
}

}  // namespace
