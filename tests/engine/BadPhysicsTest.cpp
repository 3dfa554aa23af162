// Physics values from a file are checked before they reach Box2D, whose own
// checks abort the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/TestEngine.h"

namespace {

using ::testing::HasSubstr;

struct BadPhysicsTest : ::testing::Test {
  BadPhysicsTest() {
    engine::EngineOptions options;
    options.settings = engine::AppSettings::ForDataDir(data.Path());
    options.settings.assetsDir = assets.Path();
    options.echoLog = false;
    engine = std::make_unique<engine::Engine>(options);
    engine->GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    engine->GetLog().AddListener([this](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) errors.push_back(line.message);
    });
  }
  // Loads and plays the template for a few frames.
  void Play(const std::string& text) {
    errors.clear();
    std::ofstream(assets.Path() / "Bad.json", std::ios::binary) << text;
    // Every case is written to the same Bad.json, so an unused template from an earlier case is
    // dropped before loading.
    engine->GetResources().UnloadUnusedAssets();
    // A template refused by the loader ends here with its error already logged. One that loads
    // must be played, since some faults only show when its bodies and shapes are made.
    if (auto bad = engine->GetResources().Load<engine::Template>("Bad")) {
      engine::GameObject* copy = engine::Instantiate(*bad);
      engine->RunFrames(5);
      engine->Destroy(copy);
      // Destroying waits for the end of a frame, so one more frame carries it out, and an error
      // during removal would be counted too.
      engine->RunFrames(1);
    }
  }

  test::TempDir data, assets;
  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> errors;
};

TEST_F(BadPhysicsTest, ValuesBoxTwoDAssertsOnAreRefusedOrLeftOut) {
  // A valid body placed first, so the collider under test is component 1 in the expected path.
  const std::string body = R"({"type": "Rigidbody2D"})";
  // Errors that start with "Bad.json at" come from the loader. The last two files load, and the
  // component itself reports the fault: nested scales give 9000 * 9000 = 81 million, which times a
  // radius of 9000 is about 7.3e11, and a child at 9000 under a scale of 9000 lands 81 million
  // out.
  struct Case {
    std::string text, error;
  } cases[] = {
      {R"({"components": [{"type": "Rigidbody2D", "drag": -1}, {"type": "BoxCollider2D"}]})",
       "Bad.json at /components/0/drag: must be from 0 to 1e+06"},
      {R"({"components": [{"type": "Rigidbody2D", "angularDrag": -1}, {"type": "BoxCollider2D"}]})",
       "Bad.json at /components/0/angularDrag: must be from 0 to 1e+06"},
      {R"({"components": [)" + body + R"(, {"type": "CircleCollider2D", "radius": 1e30}]})",
       "Bad.json at /components/1/radius: must be from 0 to 10000"},
      {R"({"components": [)" + body + R"(, {"type": "CapsuleCollider2D", "size": [1e30, 1e30]}]})",
       "Bad.json at /components/1/size: must be from 0 to 10000"},
      {R"({"components": [)" + body + R"(, {"type": "BoxCollider2D", "size": [1e30, 1]}]})",
       "Bad.json at /components/1/size: must be from -10000 to 10000"},
      {R"({"scale": [1e30, 1e30], "components": [{"type": "BoxCollider2D"}]})",
       "Bad.json at /scale: must be from -10000 to 10000"},
      // Scales within bounds can still multiply up beyond the world.
      {R"({"scale": [9000, 9000], "children": [{"scale": [9000, 9000], "components": [)" + body +
           R"(, {"type": "CircleCollider2D", "radius": 9000}]}]})",
       "Collider2D on \"GameObject\": a circle too large or too far for the physics world"},
      {R"({"scale": [9000, 9000], "children": [{"position": [9000, 0], "components": [)" + body +
           R"(]}]})",
       "Rigidbody2D on \"GameObject\": placed outside the physics world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Play(c.text);
    // Exactly one error, although the object lives for several frames: a refused part must not
    // report again on each frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(c.error));
  }
}

TEST_F(BadPhysicsTest, ACastFarOutWhoseEndRoundsToItsStartIsAPointTest) {
  auto& physics = engine->Service<engine::Physics>();
  // Near 1e19 neighbouring floats are about 1e12 apart, so adding a cast length of 1 changes
  // nothing and the ray has no length. 3e38 is close to the largest float, and its square
  // overflows to infinity.
  for (float x : {-1e19f, 1e19f, 3e38f}) {
    // The mask has every bit set, so no layer is filtered out; the result is empty because the
    // scene is.
    auto hits = physics.RaycastAll({x, 0}, {1, 0}, 1, engine::LayerMask{~0u});
    EXPECT_TRUE(hits.empty());
  }
}

}  // namespace
