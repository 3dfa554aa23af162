/*
 * Loads a template naming a sound that does not exist and checks that the warning tells which file
 * and which field asked for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/TestEngine.h"

namespace {

TEST(MissingAssets, AreReportedWithTheTemplateAndFieldThatAskedForThem) {
  test::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "Levels");
  std::ofstream(assets.Path() / "Levels/Bell.json") << R"({"name": "Bell", "children": [
      {"name": "Clapper", "components": [{"type": "AudioSource", "clip": "Sounds/Gone"}]}]})";
  test::TestEngine engine;
  engine::Resources resources(assets.Path(), engine->GetLog());
  // The missing clip does not fail the load. The path in the warning counts from zero: first
  // child, its first component, the field clip.
  ASSERT_TRUE(resources.Load<engine::Template>("Levels/Bell"));
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Warning,
                            "Resource not found: Sounds/Gone, wanted by Levels/Bell.json at "
                            "/children/0/components/0/clip"));
}

}  // namespace
