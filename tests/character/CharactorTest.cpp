/*
 * These tests cover the bounce of a character off a bent line and the ragdoll template that levels
 * use. The bounce tests replace physics with exact input: a line whose middle node is moved by
 * hand, and two weightless bodies whose velocities are set before each step, so a change of
 * velocity can be put down to the impulse. StartCheck opens a contact, the frames after it follow
 * the root's velocity, and rising out of the line closes it; a recorder collects the impulses
 * reported on the way. The ragdoll tests load the real template and check its structure, holding,
 * skin, damping, effect and sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "character/Charactor.h"
#include "character/CharactorPose.h"
#include "character/RandomAvatar.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Joints2D.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "lines/Line.h"
#include "lines/LineNode.h"
#include "shop/ItemShopManager.h"
#include "support/AudioClips.h"
#include "support/PhysicsScene.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;
using engine::Vector2;

// Collects the strength of reported bounces in order, so a test can check both how many came and
// how strong they were.
struct BounceLog : PlayEvents::Recorder {
  std::vector<float> impulses;
  void Record(const std::string& event, const PlayEvents::Fields& fields) override {
    // The impulse must be the first field and a float. An empty field list or another type throws,
    // so a change to the event's layout shows up here.
    if (event == "bounce") impulses.push_back(std::get<float>(fields.at(0).second));
  }
};

// A line of three nodes without bodies, so a test can bend it exactly.
struct TestLine {
  Line* line = nullptr;
  LineNode* middle = nullptr;

  TestLine(engine::Engine& engine, Vector2 a, Vector2 b) {
    GameObject* object = engine.CreateGameObject("Line");
    line = object->AddComponent<Line>();
    // The middle node sits halfway, so the line from (-1, 0) to (1, 0) has it at (0, 0). Bending
    // only that node makes the length of the bend the greatest sag of the line.
    for (Vector2 p : {a, (a + b) / 2, b}) {
      GameObject* node = engine.CreateGameObject("Node", object);
      node->GetTransform().SetPosition(p);
      line->lineNodes.push_back(node->AddComponent<LineNode>());
    }
    middle = line->lineNodes[1].get();
    line->startPos = a;
  }
  // Moves the middle node away from where it rested.
  void Bend(Vector2 by) {
    // The offset is taken from the recorded rest position, not from where the node is now, so
    // repeated bends do not add up. A frame has to run between building the line and bending it,
    // for the rest position to be recorded.
    Vector2 rest = middle->initPosition;
    middle->GetTransform().SetPosition(rest + by);
  }
};

// A character of two free bodies of different masses, with no gravity, so
// that every change of velocity comes from the bounce.
struct BounceTest : ::testing::Test {
  test::PhysicsScene scene;
  // This refers into scene, so scene must stay declared above it.
  engine::Engine& engine = *scene.engine;
  Charactor* charactor = nullptr;
  Rigidbody2D *root = nullptr, *limb = nullptr;
  // The log is declared before attach, so it is built first and destroyed last; the recorder is
  // never attached to a log that is gone.
  BounceLog log;
  PlayEvents::Attach attach{log};

  void SetUp() override {
    GameObject* object = engine.CreateGameObject("Charactor");
    charactor = object->AddComponent<Charactor>();
    root = AddBody("Body", {0, 5}, 0.5f);
    limb = AddBody("Arm", {5, 5}, 2.0f);
    // The first body in the list is the root, whose velocity decides when the bounce comes; the
    // limb only receives the impulse. They are 5 apart with a radius of 0.2 and have no joint, so
    // neither disturbs the other.
    charactor->rigidbodies2D = {root, limb};
  }
  Rigidbody2D* AddBody(const char* name, Vector2 at, float mass) {
    GameObject* part = engine.CreateGameObject(name, &charactor->Owner());
    part->GetTransform().SetPosition(at);
    part->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    auto* body = part->AddComponent<Rigidbody2D>();
    body->SetMass(mass);
    body->SetGravityScale(0);
    return body;
  }
  // Falls onto the line, slows down, then rises faster than its slowest.
  void LandAndRise(Line* line) {
    // The root's vertical speed goes through -3, -1 and 1.5, one frame each, so the slowest moment
    // is the second frame and the turn upwards is the third. The velocities are set again before
    // the frames that matter, which leaves the final values as the set velocity plus the bounce
    // alone.
    root->SetVelocity({0, -3});
    limb->SetVelocity({0, 0});
    charactor->StartCheck(line);
    engine.Frame();
    root->SetVelocity({0, -1});
    engine.Frame();
    root->SetVelocity({0, 1.5f});
    // The limb is stopped again just before the rising frame, so whatever it moves with afterwards
    // came from the impulse.
    limb->SetVelocity({0, 0});
    engine.Frame();
  }
};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(BounceTest, ImpulseOfTwiceTheSagPlusTwoAlongTheNormalOnceTheRootRises) {
  struct Case {
    const char* name;
    Vector2 from, to, bend;
    float sag;       // how far the line is bent
    Vector2 normal;  // unit bounce direction; zero: no bounce expected
  };
  // This is half the square root of two, the length of each component of a unit vector at 45
  // degrees. The tilted line is bent by 0.6 along (r, -r), and the bounce is expected the opposite
  // way, along (-r, r).
  const float r = std::sqrt(0.5f);
  const Case cases[] = {
      {"level line, sag 0.5", {-1, 0}, {1, 0}, {0, -0.5f}, 0.5f, {0, 1}},
      {"level line, sag 1", {-1, 0}, {1, 0}, {0, -1}, 1, {0, 1}},
      {"tilted line", {0, 0}, {2, 2}, {0.6f * r, -0.6f * r}, 0.6f, {-r, r}},
      {"light touch", {-1, 0}, {1, 0}, {0, -0.05f}, 0.05f, {}},
      {"exactly the smallest deformation", {-1, 0}, {1, 0}, {0, -0.1f}, 0.1f, {}},
  };
  for (const Case& c : cases) {
    TestLine testLine(engine, c.from, c.to);
    engine.Frame();
    // This has to follow the frame above, since the sag is measured from the rest position.
    testLine.Bend(c.bend);
    log.impulses.clear();

    LandAndRise(testLine.line);

    // A sag of 0.5 gives an impulse of 2 x 0.5 + 2 = 3. Divided by mass, that adds 6 to the root
    // of mass 0.5, for a final 7.5 upwards, and 1.5 to the limb of mass 2.
    float magnitude = 2 * c.sag + 2;
    // The zero normal marks the cases without a bounce. A sag of exactly 0.1 is one of them: the
    // line must be bent by more than that.
    bool bounces = c.normal.SqrMagnitude() > 0;
    Vector2 rootRise{0, 1.5f};
    ExpectNear(root->Velocity(), bounces ? rootRise + c.normal * (magnitude / 0.5f) : rootRise,
               c.name);
    ExpectNear(limb->Velocity(), bounces ? c.normal * (magnitude / 2.0f) : Vector2{}, c.name);
    ASSERT_EQ(log.impulses.size(), bounces ? 1u : 0u) << c.name;
    if (bounces) {
      EXPECT_NEAR(log.impulses[0], magnitude, 1e-4f) << c.name;
    }
    // A touch that is too light for a bounce still ends the contact; otherwise the character would
    // stay bound to that line and ignore the next one.
    EXPECT_FALSE(charactor->check) << c.name;
    EXPECT_FALSE(charactor->currentLine) << c.name;

    // The contact is over: rising further gives nothing more.
    Vector2 before = root->Velocity();
    engine.Frame();
    ExpectNear(root->Velocity(), before, c.name);
    EXPECT_EQ(log.impulses.size(), bounces ? 1u : 0u) << c.name;
    engine.Destroy(&testLine.line->Owner());
  }
}

TEST_F(BounceTest, NoImpulseWhileTheRootKeepsSlowingDown) {
  TestLine testLine(engine, {-1, 0}, {1, 0});
  engine.Frame();
  // A sag of 0.8 is well over the limit, so a missing bounce can only be due to the root not
  // rising yet.
  testLine.Bend({0, -0.8f});
  root->SetVelocity({0, -3});
  charactor->StartCheck(testLine.line);
  // The list ends at 0 because standing still is not yet rising: the contact stays open there, and
  // minVelocity follows the root down to zero.
  for (float speed : {-3.0f, -2.0f, -0.5f, 0.0f}) {
    root->SetVelocity({0, speed});
    engine.Frame();
    EXPECT_TRUE(charactor->check);
    EXPECT_NEAR(charactor->minVelocity.y, speed, 1e-5f);
  }
  EXPECT_TRUE(log.impulses.empty());
}

// Rising means moving out of the line, not going faster: a slide along it
// or a swinging limb speeds the root up while it still sinks.
TEST_F(BounceTest, OnlyMotionOutOfTheLineEndsTheContact) {
  struct Case {
    const char* name;
    std::vector<Vector2> velocities;  // the root's, one physics step each
    int impulseAt;                    // index of the step that bounces; -1: none
  };
  // In the sliding case the speed grows from about 2.24 to 3.04 between steps 1 and 2 while y is
  // still negative, so comparing speeds alone would bounce at step 2. The last case starts with
  // the root moving away, which closes the contact at once; its later fall and rise belong to no
  // contact and give nothing.
  const Case cases[] = {
      {"sliding faster while it sinks", {{0, -3}, {2, -1}, {3, -0.5f}, {3, 0.5f}}, 3},
      {"straight down and back up", {{0, -3}, {0, -1}, {0, 1.5f}}, 2},
      {"already leaving when the touch begins", {{0, 4}, {0, 3}, {0, -1}, {0, 2}}, -1},
  };
  for (const Case& c : cases) {
    TestLine testLine(engine, {-1, 0}, {1, 0});
    engine.Frame();
    testLine.Bend({0, -0.5f});
    log.impulses.clear();
    // The velocity is set before StartCheck as well as before the first frame, because the contact
    // begins with the root's velocity at that moment.
    root->SetVelocity(c.velocities[0]);
    charactor->StartCheck(testLine.line);
    int bouncedAt = -1;
    for (size_t i = 0; i < c.velocities.size(); ++i) {
      root->SetVelocity(c.velocities[i]);
      engine.Frame();
      // Only the first step with an impulse is kept, so a late or early bounce shows as a wrong
      // index; the count is checked separately.
      if (bouncedAt < 0 && !log.impulses.empty()) bouncedAt = static_cast<int>(i);
    }
    EXPECT_EQ(bouncedAt, c.impulseAt) << c.name;
    EXPECT_LE(log.impulses.size(), 1u) << c.name;
    if (!log.impulses.empty()) {
      EXPECT_NEAR(log.impulses[0], 3, 1e-4f) << c.name;
    }
    EXPECT_FALSE(charactor->check) << c.name;
    engine.Destroy(&testLine.line->Owner());
    engine.Frame();
  }
}

TEST_F(BounceTest, ASecondLineDuringTheContactDoesNotRestartIt) {
  TestLine first(engine, {-1, 0}, {1, 0});
  TestLine second(engine, {-1, 2}, {1, 2});
  engine.Frame();
  // The two sags differ so that the impulse tells which line was used: 2 x 0.5 + 2 = 3 for the
  // first, 2 x 1.5 + 2 = 5 for the second.
  first.Bend({0, -0.5f});
  second.Bend({0, -1.5f});
  root->SetVelocity({0, -3});
  charactor->StartCheck(first.line);
  root->SetVelocity({0, -1});
  charactor->StartCheck(second.line);
  EXPECT_EQ(charactor->currentLine.get(), first.line);
  // The root moved at -1 when the second line was offered. Still reading -3 shows that the call
  // left the velocity of the running contact alone.
  EXPECT_FLOAT_EQ(charactor->minVelocity.y, -3);

  // This offers the second line once more and then plays the landing. The contact with the first
  // line is still open, so the expected impulse is 3.
  LandAndRise(second.line);
  ASSERT_EQ(log.impulses.size(), 1u);
  EXPECT_NEAR(log.impulses[0], 3, 1e-4f);
}

TEST_F(BounceTest, AHiddenOrRemovedLineEndsTheContactWithoutImpulse) {
  for (bool destroy : {false, true}) {
    TestLine testLine(engine, {-1, 0}, {1, 0});
    engine.Frame();
    testLine.Bend({0, -0.7f});
    root->SetVelocity({0, -3});
    charactor->StartCheck(testLine.line);
    engine.Frame();
    if (destroy)
      engine.Destroy(&testLine.line->Owner());
    else
      testLine.line->Owner().SetActive(false);
    // Slowing down and then rising would give an impulse of 2 x 0.7 + 2 = 3.4 if the line were
    // still there. The line goes away in the middle of the contact, so the root must keep exactly
    // the velocity it was given.
    root->SetVelocity({0, -1});
    engine.Frame();
    root->SetVelocity({0, 2});
    engine.Frame();
    EXPECT_TRUE(log.impulses.empty()) << destroy;
    EXPECT_FALSE(charactor->check) << destroy;
    ExpectNear(root->Velocity(), {0, 2}, destroy ? "destroyed" : "hidden");
  }
}

// The ragdoll as levels use it.
struct RagdollTest : ::testing::Test {
  test::TestEngine engine;
  Charactor* charactor = nullptr;

  void SetUp() override {
    auto ragdoll = engine->GetResources().Load<engine::Template>("Characters/Ragdoll");
    // The log is joined into the assert message, so a template that fails to load reports the
    // reason along with the failure.
    std::string logged;
    for (const auto& line : engine.Lines()) logged += line.message + "\n";
    ASSERT_TRUE(ragdoll) << logged << engine.Lines().size();
    charactor = engine::Instantiate<Charactor>(*ragdoll);
    ASSERT_TRUE(charactor);
    // One frame lets the components start, so the face animation and the hidden effect are in
    // place before a test looks at them.
    engine->Frame();
  }
  std::vector<Rigidbody2D*> Bodies() const {
    std::vector<Rigidbody2D*> bodies;
    for (const auto& body : charactor->rigidbodies2D) bodies.push_back(body.get());
    return bodies;
  }
};

TEST_F(RagdollTest, TemplateIsAJointedRagdollOfPlayerParts) {
  for (const engine::LogLine& line : engine.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
  std::vector<Rigidbody2D*> bodies = Bodies();
  // The bodies are counted before the loop, since an empty list would pass the checks inside it
  // without testing anything.
  ASSERT_GE(bodies.size(), 6u);
  Rigidbody2D* root = charactor->RootRigidbody();
  ASSERT_EQ(root, bodies.front());
  int player = engine->GetLayers().IndexOf("Player");
  for (Rigidbody2D* body : bodies) {
    ASSERT_TRUE(body);
    GameObject& part = body->Owner();
    EXPECT_TRUE(part.CompareTag("Player")) << part.Name();
    EXPECT_EQ(part.Layer(), player) << part.Name();
    EXPECT_TRUE(part.GetComponent<engine::Collider2D>()) << part.Name();
    EXPECT_TRUE(part.GetComponent<CharactorPose>()) << part.Name();
    // The root is what the others hang from and needs no hinge. The remaining parts must be joined
    // straight to it, not to each other in a chain.
    if (body == root) continue;
    auto* hinge = part.GetComponent<engine::HingeJoint2D>();
    ASSERT_TRUE(hinge) << part.Name();
    EXPECT_EQ(hinge->ConnectedBody(), root) << part.Name();
  }
  EXPECT_EQ(charactor->charactorPoseSprs.size(), bodies.size() - 1);  // the head is the avatar
  ASSERT_TRUE(charactor->avatar);
  auto* face = charactor->avatar->GetComponent<engine::SkeletonComponent>();
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->AnimationName().starts_with("be")) << face->AnimationName();
  EXPECT_TRUE(face->GetAnimationState().GetCurrent(0)->Loop());
  ASSERT_TRUE(charactor->electricFx);
  EXPECT_FALSE(charactor->electricFx->ActiveSelf());
  EXPECT_TRUE(charactor->playerAudio);
}

TEST_F(RagdollTest, KinematicHoldsEveryPartStillUntilReleased) {
  charactor->SetKinematic(true);
  std::vector<Vector2> held;
  for (Rigidbody2D* body : Bodies()) {
    // Both settings are checked because holding changes two things, the body type and the
    // constraints, and releasing has to undo both.
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints2D::FreezeAll);
    held.push_back(body->Position());
  }
  // A full second gives gravity and the joints time to move any part that was not really held.
  engine->RunSeconds(1);
  for (size_t i = 0; i < held.size(); ++i) {
    EXPECT_NEAR(Bodies()[i]->Position().x, held[i].x, 1e-5f);
    EXPECT_NEAR(Bodies()[i]->Position().y, held[i].y, 1e-5f);
  }

  charactor->SetKinematic(false);
  for (Rigidbody2D* body : Bodies()) {
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints2D::None);
  }
  engine->RunSeconds(0.5);
  // Comparing part by part catches a single limb that stayed frozen, which the average velocity
  // below could hide.
  for (size_t i = 0; i < held.size(); ++i) EXPECT_LT(Bodies()[i]->Position().y, held[i].y - 0.5f);
  EXPECT_LT(charactor->GetAverageVelocity().y, -1);
}

TEST_F(RagdollTest, SkinTintsEveryBodySpriteWithTheCurrentSkinColour) {
  auto* shop = engine->CreateGameObject("Shop")->AddComponent<ItemShopManager>();
  // Skin ids count from 0, unlike hat ids, so id 2 is the third colour and id 3 is the first one
  // past the end.
  shop->skinColors = {{1, 0.8f, 0.3f, 1}, {0.2f, 0.6f, 1, 1}, {0.9f, 0.3f, 0.5f, 1}};
  SectionSettings::SetCurrentSkinID(2);
  charactor->ChangeCharactorSkin();
  for (const auto& sprite : charactor->charactorPoseSprs)
    EXPECT_EQ(sprite->color, shop->skinColors[2]);

  // An id the list does not have falls back to skin 0.
  SectionSettings::SetCurrentSkinID(3);
  // The sprites still carry colour 2 from before, so finding colour 0 shows that the fallback
  // really repaints them.
  charactor->ChangeCharactorSkin();
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Warning,
                            "The stored skin id 3 is not in the shop; skin 0 is used"));
  for (const auto& sprite : charactor->charactorPoseSprs)
    EXPECT_EQ(sprite->color, shop->skinColors[0]);
}

TEST_F(RagdollTest, WaterDampsEveryBodyOncePerCall) {
  charactor->SetKinematic(false);
  for (Rigidbody2D* body : Bodies()) body->SetVelocity({2, -4});
  // Of the three calls only the two with true damp the bodies, by 0.98 each. The factor is 0.9604,
  // which turns (2, -4) into about (1.9208, -3.8416). No frame runs in between, so gravity has no
  // part in the result.
  charactor->Sinking(false);
  charactor->Sinking(true);
  charactor->Sinking(true);
  for (Rigidbody2D* body : Bodies()) {
    EXPECT_NEAR(body->Velocity().x, 2 * 0.98f * 0.98f, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, -4 * 0.98f * 0.98f, 1e-5f);
  }
}

TEST_F(RagdollTest, ElectricFxShowsTheEffectAndAnElectricReaction) {
  charactor->PlayElectricFx();
  EXPECT_TRUE(charactor->electricFx->ActiveSelf());
  auto* face = charactor->avatar->GetComponent<engine::SkeletonComponent>();
  // The face picks at random from the "dien" family, so only the prefix can be checked.
  EXPECT_TRUE(face->AnimationName().starts_with("dien")) << face->AnimationName();
}

TEST_F(RagdollTest, FallingSoundPlaysOnceAndWaitsWhileSoundIsOff) {
  GameObject* sounds = engine->CreateGameObject("SoundManager");
  auto* manager = sounds->AddComponent<SoundManager>();
  manager->falling = test::FlatClip(2);
  engine->Frame();
  engine::AudioSource& speaker = *charactor->playerAudio;

  manager->SetSoundEnable(false);
  charactor->PlayFallingSound();
  EXPECT_FALSE(speaker.IsPlaying());
  // The flag must stay clear while sound is off. Setting it here would use up the one fall sound
  // without anyone hearing it.
  EXPECT_FALSE(charactor->isPlayedFallingFx);

  manager->SetSoundEnable(true);
  charactor->PlayFallingSound();
  EXPECT_TRUE(speaker.IsPlaying());
  EXPECT_EQ(speaker.clip, manager->falling);
  EXPECT_TRUE(charactor->isPlayedFallingFx);

  // Stopping the speaker by hand rules out that it is still busy with the first play, so silence
  // after the next call comes from the flag.
  speaker.Stop();
  charactor->PlayFallingSound();
  EXPECT_FALSE(speaker.IsPlaying());
}

}  // namespace
