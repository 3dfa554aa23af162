/*
 * Drives rigid bodies through whole frames and compares where they end up with values worked out
 * by hand. A frame advances physics by a sixtieth of a second, so 60 frames make one second. The
 * tests cover gravity, frozen time, the two-way link between transforms and bodies, constraints,
 * forces and bodies taken out of the simulation. The last one fills components from JSON through
 * the registry, with no scene at all.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources/ComponentRegistry.h"
#include "support/PhysicsScene.h"

namespace {

using engine::ForceMode2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;
using engine::Vector2;

struct Bodies : ::testing::Test, test::PhysicsScene {};

TEST_F(Bodies, OnlyDynamicBodiesFallAndKinematicOnesKeepTheirVelocity) {
  GameObject* dynamic = Body("dynamic", {0, 0});
  GameObject* kinematic = Body("kinematic", {5, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  kinematic->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  GameObject* fixed = Body("static", {10, 0}, {1, 1}, RigidbodyType2D::Static);

  // The exact fall is 4.905. If each step adds gravity before it moves the body, the sum is 9.81 *
  // 1830 / 3600 = 4.99, which the tolerance of 0.15 allows for.
  engine->RunFrames(60);
  EXPECT_NEAR(Y(dynamic), -0.5f * 9.81f, 0.15f);  // one second of free fall
  EXPECT_NEAR(X(kinematic), 6, 0.01f);
  EXPECT_NEAR(Y(kinematic), 0, 1e-4f);
  EXPECT_EQ(fixed->GetTransform().Position(), (engine::Vector3{10, 0, 0}));
}

TEST_F(Bodies, NothingStepsWhileTimeIsFrozenOrTheStepIsZero) {
  GameObject* body = Body("body", {0, 0});
  // Two frames first, so that the body already has a speed; a body at rest would not show whether
  // its velocity outlasts the pause.
  engine->RunFrames(2);
  float y = Y(body);
  Vector2 v = body->GetComponent<Rigidbody2D>()->Velocity();

  engine->GetTime().SetTimeScale(0);
  engine->RunFrames(30);
  EXPECT_EQ(Y(body), y);
  // Time runs again before the step is set to zero, so the second pause is due to the step alone.
  engine->GetTime().SetTimeScale(1);
  engine->GetTime().SetFixedDeltaTime(0);
  engine->RunFrames(30);
  EXPECT_EQ(Y(body), y);
  EXPECT_EQ(body->GetComponent<Rigidbody2D>()->Velocity(), v);

  engine->GetTime().SetFixedDeltaTime(1.0f / 60.0f);
  engine->RunFrames(2);
  EXPECT_LT(Y(body), y);
}

TEST_F(Bodies, TransformsAndBodiesFollowEachOtherUnderARotatedParent) {
  GameObject* parent = engine->CreateGameObject("parent");
  parent->GetTransform().SetPosition({3, 1, 2});
  parent->GetTransform().SetRotation(90);
  GameObject* body = engine->CreateGameObject("body", parent);
  // The parent stands at (3, 1) turned by 90 degrees, so local (1, 0) is (3, 2) in the world. Ten
  // steps at -6 take it down by 1 to (3, 1), which is the parent's own place and so local x 0.
  body->GetTransform().SetLocalPosition({1, 0, 0.5f});
  body->AddComponent<engine::BoxCollider2D>();
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({0, -6});  // world units: one unit down over ten steps

  engine->RunFrames(10);
  // Local x points up the world's y under the parent's turn; the body moved down 1.
  EXPECT_NEAR(rb->Position().x, 3, 1e-3f);
  EXPECT_NEAR(rb->Position().y, 1, 1e-3f);
  EXPECT_NEAR(body->GetTransform().Position().x, 3, 1e-3f);
  EXPECT_NEAR(body->GetTransform().Position().y, 1, 1e-3f);
  EXPECT_NEAR(body->GetTransform().Position().z, 2.5f, 1e-5f) << "depth is left alone";
  EXPECT_NEAR(body->GetTransform().LocalPosition().x, 0, 1e-3f);

  // Moving the parent by code carries the body with it.
  parent->GetTransform().SetPosition({-4, 1, 2});
  rb->SetVelocity({0, 0});
  // Carries the moved transforms over to the bodies without running a step, so the body's position
  // and the point query below already see the new place.
  physics.SyncTransforms();
  EXPECT_NEAR(rb->Position().x, -4, 1e-3f);
  EXPECT_EQ(physics.OverlapPoint({-4, 1}), body->GetComponent<engine::Collider2D>());
}

TEST_F(Bodies, FrozenAxesStayPutAndTheKinematicSwitchHoldsABody) {
  GameObject* rail = Body("rail", {0, 0});
  auto* rb = rail->GetComponent<Rigidbody2D>();
  rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  rb->SetVelocity({5, 0});
  rb->SetAngularVelocity(90);
  // Half a second at 90 degrees per second gives a turn of about 45, and the free fall is about
  // 1.2, so both limits leave some room. The speed of 5 along the frozen x must have no effect at
  // all.
  engine->RunFrames(30);
  EXPECT_EQ(X(rail), 0);
  EXPECT_LT(Y(rail), -1);
  EXPECT_GT(rail->GetTransform().Rotation(), 30);

  // Held as the game holds its character: frozen and kinematic, then let go.
  rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
  rb->SetIsKinematic(true);
  EXPECT_TRUE(rb->IsKinematic());
  float y = Y(rail), turn = rail->GetTransform().Rotation();
  engine->RunFrames(30);
  EXPECT_EQ(Y(rail), y);
  EXPECT_EQ(rail->GetTransform().Rotation(), turn);
  rb->SetConstraints(RigidbodyConstraints2D::None);
  rb->SetIsKinematic(false);
  // The fall starts again from rest: ten steps give about 0.14 to 0.15, just past the 0.1 asked
  // for. Speed kept from before the hold would not be noticed here.
  engine->RunFrames(10);
  EXPECT_LT(Y(rail), y - 0.1f);
}

TEST_F(Bodies, ImpulsesChangeVelocityByTheirSizeOverTheSetMass) {
  GameObject* body = Body("body", {0, 0}, {2, 2});  // the area is 4; the mass is what we set
  auto* rb = body->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetMass(2);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  // Read without a frame in between: an impulse changes the velocity at once, here by 4 / 2 = 2.
  EXPECT_NEAR(rb->Velocity().x, 2, 1e-5f);
  // Off the centre an impulse turns the body as well.
  rb->AddForceAtPosition({0, 2}, {1, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->Velocity().y, 1, 1e-5f);
  EXPECT_GT(rb->AngularVelocity(), 0);
  // A steady force for one second gives force / mass.
  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
  // The force is added anew in each frame, since it acts for one step only. Over a second it gives
  // -4 / 2 = -2; a force that stayed on would pile up and far exceed that.
  for (int i = 0; i < 60; ++i) {
    rb->AddForce({0, -4});
    engine->Frame();
  }
  EXPECT_NEAR(rb->Velocity().y, -2, 0.01f);
}

TEST_F(Bodies, ABodyThatIsNotSimulatedNeitherMovesNorTouches) {
  // The top of the ground is at -0.5, so a box one unit high rests with its centre at 0. It starts
  // 0.2 above that and has a short way to fall once it is simulated.
  Box("ground", {0, -1}, {10, 1});
  GameObject* body = Body("body", {0, 0.2f});
  body->GetComponent<Rigidbody2D>()->SetSimulated(false);
  engine->RunFrames(30);
  EXPECT_EQ(Y(body), 0.2f);
  EXPECT_EQ(physics.OverlapPoint({0, 0.2f}), nullptr);
  body->GetComponent<Rigidbody2D>()->SetSimulated(true);
  engine->RunFrames(60);
  EXPECT_NEAR(Y(body), 0, 0.05f) << "lands on the ground once simulated";
}

TEST_F(Bodies, ADeactivatedBodyKeepsItsVelocityAndComesBackWhereItsTransformIs) {
  GameObject* body = Body("body", {0, 0});
  auto* rb = body->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({3, 0});
  engine->RunFrames(10);
  body->SetActive(false);
  body->GetTransform().SetPosition({-10, 0});
  engine->RunFrames(10);
  body->SetActive(true);
  engine->RunFrames(10);
  // Ten steps at speed 3 cover 0.5, counted from the -10 set while the body was inactive, not from
  // the 0.5 it had reached before.
  EXPECT_NEAR(X(body), -9.5f, 0.01f);
  EXPECT_NEAR(rb->Velocity().x, 3, 1e-4f);
}

TEST(BodyFields, TemplateDataSetsTheBodyAndColliderFields) {
  test::TestEngine engine;
  // Reads fields the way template data names them: type to registry entry, field name to reader.
  // An ASSERT in here leaves only the lambda, so the test goes on with the checks that follow.
  auto read = [&](const char* type, engine::Component& component, const nlohmann::json& data) {
    const engine::ComponentType* info = engine::ComponentRegistry::Get().Find(type);
    ASSERT_NE(info, nullptr) << type;
    engine::LoadContext context;
    for (auto& [name, value] : data.items()) {
      const engine::FieldInfo* field = info->FindField(name);
      ASSERT_NE(field, nullptr) << type << "." << name;
      field->read(component, value, context);
    }
  };
  // A component of its own, without an object or a body in the world; the setters that the fields
  // use must work in that state too.
  Rigidbody2D body;
  read("Rigidbody2D", body,
       {{"bodyType", "Kinematic"},
        {"constraints", "FreezeAll"},
        {"mass", 2.5},
        {"gravityScale", 0}});
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_EQ(body.Constraints(), RigidbodyConstraints2D::FreezeAll);
  EXPECT_EQ(body.Mass(), 2.5f);
  EXPECT_EQ(body.GravityScale(), 0);
  engine::BoxCollider2D box;
  read("BoxCollider2D", box, {{"size", {2, 0.5}}, {"offset", {0, 1}}, {"isTrigger", true}});
  EXPECT_EQ(box.Size(), (Vector2{2, 0.5f}));
  EXPECT_EQ(box.Offset(), (Vector2{0, 1}));
  EXPECT_TRUE(box.IsTrigger());
  // These types are looked up by name only, so a dropped registration shows up here even though
  // their fields are not read.
  for (const char* type : {"CircleCollider2D", "CapsuleCollider2D", "PolygonCollider2D",
                           "SpringJoint2D", "HingeJoint2D", "DistanceJoint2D"})
    EXPECT_NE(engine::ComponentRegistry::Get().Find(type), nullptr) << type;
}

}  // namespace
