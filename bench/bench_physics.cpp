// One physics step of a ragdoll of ten hinged bodies falling onto three sprung chains of
// fifteen nodes fixed at both ends: through our layer, and the same world in raw Box2D
// (the same drag, friction and masses, and a contact listener on the ragdoll on both
// sides). A third world hangs the ragdoll over three lines built by the game's own line
// from its real node templates.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "lines/Line.h"

namespace {

using engine::Vector2;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kStepsPerRun = 240;  // four seconds: the fall, the landing and the bounces
constexpr int kChains = 3;
constexpr int kNodes = 15;
constexpr float kNodeGap = 0.35f;
constexpr float kNodeRadius = 0.08f;
constexpr float kAngularDrag = 0.05f;  // our bodies' default

struct Part {
  const char* name;
  Vector2 center, size;
  float mass;
  int parent;     // index of the part it hangs from, -1 for the torso
  Vector2 joint;  // world point of the hinge
};

// A ragdoll standing 3 units above the top chain.
const std::vector<Part>& Ragdoll() {
  static const std::vector<Part> parts{
      {"torso", {0, 3.6f}, {0.5f, 0.8f}, 2, -1, {}},
      {"head", {0, 4.25f}, {0.4f, 0.4f}, 0.5f, 0, {0, 4.0f}},
      {"upperArmL", {-0.4f, 3.8f}, {0.3f, 0.15f}, 0.3f, 0, {-0.25f, 3.8f}},
      {"lowerArmL", {-0.7f, 3.8f}, {0.3f, 0.12f}, 0.2f, 2, {-0.55f, 3.8f}},
      {"upperArmR", {0.4f, 3.8f}, {0.3f, 0.15f}, 0.3f, 0, {0.25f, 3.8f}},
      {"lowerArmR", {0.7f, 3.8f}, {0.3f, 0.12f}, 0.2f, 4, {0.55f, 3.8f}},
      {"upperLegL", {-0.15f, 3.0f}, {0.18f, 0.4f}, 0.5f, 0, {-0.15f, 3.2f}},
      {"lowerLegL", {-0.15f, 2.6f}, {0.15f, 0.4f}, 0.4f, 6, {-0.15f, 2.8f}},
      {"upperLegR", {0.15f, 3.0f}, {0.18f, 0.4f}, 0.5f, 0, {0.15f, 3.2f}},
      {"lowerLegR", {0.15f, 2.6f}, {0.15f, 0.4f}, 0.4f, 8, {0.15f, 2.8f}},
  };
  return parts;
}

Vector2 NodePosition(int chain, int node) {
  return {-kNodeGap * (kNodes - 1) / 2 + node * kNodeGap, -1.5f * chain};
}

// The game's body parts listen to their contacts; so do ours here.
class CountContacts : public engine::Component, public engine::ContactListener {
 public:
  int count = 0;
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++count; }
  void OnCollisionStay2D(const engine::Collision2D&) override { ++count; }
};

struct OurScene {
  std::unique_ptr<engine::Engine> engine;
  engine::Physics* physics = nullptr;
  engine::GameObject* torso = nullptr;

  // With the game's lines, or with chains of plain bodies like the raw world's.
  explicit OurScene(bool gameLines = false) {
    engine::EngineOptions options;
    options.echoLog = false;
    options.settings = engine::AppSettings::ForDataDir(std::filesystem::temp_directory_path() /
                                                       "ferrowick-bench-physics");
    engine = std::make_unique<engine::Engine>(options);
    physics = &engine->Service<engine::Physics>();
    AddRagdoll();
    if (gameLines)
      AddGameLines();
    else
      AddChains();
    physics->SyncTransforms();
  }

  void AddGameLines() {
    auto source = engine->GetResources().Load<engine::Template>("Line/Line");
    if (!source) return;
    for (int c = 0; c < kChains; ++c) {
      Line* line = engine::Instantiate<Line>(*source);
      if (line) line->InitLine(NodePosition(c, 0), NodePosition(c, kNodes - 1));
    }
    engine->Frame();  // the nodes' first frame
  }

  void AddRagdoll() {
    engine::GameObject* ragdoll = engine->CreateGameObject("Charactor");
    std::vector<engine::Rigidbody2D*> bodies;
    for (const Part& part : Ragdoll()) {
      engine::GameObject* object = engine->CreateGameObject(part.name, ragdoll);
      object->GetTransform().SetPosition(part.center);
      object->AddComponent<engine::BoxCollider2D>()->SetSize(part.size);
      auto* body = object->AddComponent<engine::Rigidbody2D>();
      body->SetMass(part.mass);
      object->AddComponent<CountContacts>();
      if (part.parent >= 0) {
        auto* hinge = object->AddComponent<engine::HingeJoint2D>();
        hinge->SetConnectedBody(bodies[part.parent]);
        hinge->SetAnchor(part.joint - part.center);
        hinge->SetUseLimits(true);
        hinge->SetLimits(-45, 45);
      }
      bodies.push_back(body);
      if (!torso) torso = object;
    }
  }

  void AddChains() {
    for (int c = 0; c < kChains; ++c) {
      engine::GameObject* line = engine->CreateGameObject("Line");
      engine::Rigidbody2D* previous = nullptr;
      for (int n = 0; n < kNodes; ++n) {
        engine::GameObject* node = engine->CreateGameObject("lineNode", line);
        node->GetTransform().SetPosition(NodePosition(c, n));
        node->AddComponent<engine::CircleCollider2D>()->SetRadius(kNodeRadius);
        auto* body = node->AddComponent<engine::Rigidbody2D>();
        body->SetMass(0.1f);
        if (n == 0 || n == kNodes - 1) body->SetIsKinematic(true);
        if (previous) {
          auto* spring = node->AddComponent<engine::SpringJoint2D>();
          spring->SetFrequency(10);
          spring->SetDampingRatio(0.5f);
          spring->SetConnectedBody(previous);
        }
        previous = body;
      }
    }
  }
};

// Counts the ragdoll's contacts as our layer hears them: each new one, and each
// touching one after every step.
class RawContacts : public b2ContactListener {
 public:
  int count = 0;
  void BeginContact(b2Contact* contact) override {
    if (Ragdoll(contact)) ++count;
  }
  void AfterStep(b2World& world) {
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
      if (c->IsTouching() && Ragdoll(c)) ++count;
  }

 private:
  static bool Ragdoll(b2Contact* contact) {
    return contact->GetFixtureA()->GetBody()->GetUserData().pointer != 0 ||
           contact->GetFixtureB()->GetBody()->GetUserData().pointer != 0;
  }
};

struct RawScene {
  b2World world{{0, -9.81f}};
  b2Body* torso = nullptr;
  RawContacts contacts;

  void Step() {
    world.Step(kStep, 8, 3);
    contacts.AfterStep(world);
  }

  static b2Body* AddBody(b2World& world, b2BodyType type, Vector2 at, const b2Shape& shape,
                         float area, float mass) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(at.x, at.y);
    def.angularDamping = kAngularDrag;
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = mass / area;
    fixture.friction = 0.4f;
    body->CreateFixture(&fixture);
    return body;
  }

  RawScene() {
    world.SetContactListener(&contacts);
    std::vector<b2Body*> bodies;
    for (const Part& part : Ragdoll()) {
      b2PolygonShape box;
      box.SetAsBox(part.size.x / 2, part.size.y / 2);
      b2Body* body =
          AddBody(world, b2_dynamicBody, part.center, box, part.size.x * part.size.y, part.mass);
      body->GetUserData().pointer = 1;  // a ragdoll part: its contacts are heard
      if (part.parent >= 0) {
        b2RevoluteJointDef hinge;
        hinge.Initialize(bodies[part.parent], body, {part.joint.x, part.joint.y});
        hinge.enableLimit = true;
        hinge.lowerAngle = -0.25f * b2_pi;
        hinge.upperAngle = 0.25f * b2_pi;
        world.CreateJoint(&hinge);
      }
      bodies.push_back(body);
      if (!torso) torso = body;
    }
    for (int c = 0; c < kChains; ++c) {
      b2Body* previous = nullptr;
      for (int n = 0; n < kNodes; ++n) {
        b2CircleShape circle;
        circle.m_radius = kNodeRadius;
        bool end = n == 0 || n == kNodes - 1;
        b2Body* body = AddBody(world, end ? b2_kinematicBody : b2_dynamicBody, NodePosition(c, n),
                               circle, b2_pi * kNodeRadius * kNodeRadius, 0.1f);
        if (previous) {
          b2DistanceJointDef spring;
          spring.Initialize(previous, body, previous->GetPosition(), body->GetPosition());
          spring.minLength = 0;
          spring.maxLength = FLT_MAX;
          b2LinearStiffness(spring.stiffness, spring.damping, 10, 0.5f, previous, body);
          world.CreateJoint(&spring);
        }
        previous = body;
      }
    }
  }
};

// The torso's height after the run shows that both worlds played out alike.
void Report(benchmark::State& state, float torsoY) {
  state.counters["torsoY"] = torsoY;
  state.counters["step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStepsPerRun,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunOurs(benchmark::State& state, bool gameLines) {
  float torsoY = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<OurScene>(gameLines);
    state.ResumeTiming();
    for (int i = 0; i < kStepsPerRun; ++i) scene->physics->PhysicsStep(kStep);
    state.PauseTiming();
    torsoY = scene->torso->GetTransform().Position().y;
    scene.reset();
    state.ResumeTiming();
  }
  Report(state, torsoY);
}

void BM_OurPhysicsStep(benchmark::State& state) { RunOurs(state, false); }

// The lines as the game builds them: its node templates, springs and drag.
void BM_OurPhysicsStepOnGameLines(benchmark::State& state) { RunOurs(state, true); }

void BM_RawBox2DStep(benchmark::State& state) {
  float torsoY = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RawScene>();
    state.ResumeTiming();
    for (int i = 0; i < kStepsPerRun; ++i) scene->Step();
    state.PauseTiming();
    torsoY = scene->torso->GetPosition().y;
    scene.reset();
    state.ResumeTiming();
  }
  Report(state, torsoY);
}

}  // namespace

BENCHMARK(BM_OurPhysicsStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurPhysicsStepOnGameLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMillisecond);
