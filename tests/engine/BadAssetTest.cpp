// Broken asset files give one error naming the file and the place of the
// fault, and load as nothing; none of them may crash or exhaust memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/TemplateProbe.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/TestEngine.h"

namespace {

using ::testing::HasSubstr;

// Runs a real engine over two temporary folders and keeps the text of each error it logs. Tests
// write a broken file into the assets folder, load it by name and then look at the errors list.
struct BadAssetTest : ::testing::Test {
  BadAssetTest() {
    engine::EngineOptions options;
    // ForDataDir replaces the whole settings object, so the assets folder has to be set after it
    // or the change would be lost.
    options.settings = engine::AppSettings::ForDataDir(data.Path());
    options.settings.assetsDir = assets.Path();
    options.echoLog = false;
    engine = std::make_unique<engine::Engine>(options);
    engine->GetLog().AddListener([this](const engine::LogLine& line) {
      // Warnings and notes are left out, so the tests that count exactly one message count errors
      // alone.
      if (line.level == engine::LogLevel::Error) errors.push_back(line.message);
    });
  }
  void Write(const std::string& file, const std::string& text) {
    // An ofstream does not create missing folders, and names such as "Sprites/Bad.sprite.json"
    // carry one.
    std::filesystem::create_directories((assets.Path() / file).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load starts. Binary mode keeps line ends as given, which keeps the line and column in an
    // error true to the text.
    std::ofstream(assets.Path() / file, std::ios::binary) << text;
  }
  // Takes the asset name without its extension and the file with it, because the loader adds the
  // extension itself. The place only has to occur somewhere in the message. A failed ASSERT leaves
  // this helper alone, so a caller's loop still goes on to its next case.
  template <class T>
  void ExpectOneError(const std::string& name, const std::string& text, const std::string& file,
                      const std::string& place) {
    // Some texts are huge: Nested(20000) is 320002 characters, which would bury a failure report.
    SCOPED_TRACE(text.substr(0, 200));
    errors.clear();
    Write(file, text);
    // The cases of a table reuse one asset name, so unused assets are dropped first; one still
    // held could be handed out in place of the text just written.
    engine->GetResources().UnloadUnusedAssets();
    EXPECT_EQ(engine->GetResources().Load<T>(name), nullptr);
    // Must stop here on a mismatch, since errors[0] does not exist in an empty list. A second,
    // follow-up error fails the check too.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(place));
  }

  // Declared before the engine so that they are destroyed after it: its settings point into both
  // folders for as long as it lives.
  test::TempDir data, assets;
  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> errors;
};

// Wraps the leaf in the given number of objects, so depth 2 gives {"children": [{"children":
// [{}]}]}, three objects in all. Each wrapper adds two JSON levels, an object and an array.
std::string Nested(int depth, const std::string& leaf = "{}") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"children": [)";
  text += leaf;
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST_F(BadAssetTest, TemplatesNameTheFileAndThePlace) {
  const std::string longName(300, 'x');
  // A number can fail at two stages. 1e400 is beyond double, so the parser stops and gives a line
  // and column: the number starts at character 15. 1e39 parses as a double but is beyond float, so
  // the field reader gives a path instead. Depth has two stages as well: Nested(20000) breaks the
  // parser's limit of 256, while Nested(120) is only 241 JSON levels and is refused later, as too
  // many nested objects.
  struct Case {
    std::string text, message;
  } cases[] = {
      {R"({"position": [1e400, 0]})",
       "Bad.json: malformed JSON, number overflow parsing '1e400' at line 1, column 15"},
      {R"({"position": [1e39, 0]})", "Bad.json at /position: number beyond float range"},
      {R"({"rotation": -3.5e38})", "Bad.json at /rotation: number beyond float range"},
      {R"({"components": [{"type": "TemplateProbe", "count": 3000000000}]})",
       "Bad.json at /components/0/count: whole number beyond int range"},
      {R"({"components": [{"type": "TemplateProbe", "mask": -1}]})",
       "Bad.json at /components/0/mask: expected a mask from 0 to 4294967295"},
      {R"({"components": [{"type": "ParticleSystem", "duration": 1e-30, "looping": true}]})",
       "Bad.json at /components/0/duration: must be from 0.01 to 3600"},
      {R"({"components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]})",
       "Bad.json at /components/0/maxParticles: must be from 0 to 10000"},
      {R"({"components": [{"type": "ParticleSystem", "bursts": [{"count": 2000000000}]}]})",
       "Bad.json at /components/0/bursts/0: must be from 0 to 10000"},
      {Nested(20000), "Bad.json: malformed JSON, nested deeper than 256 levels at line 1, column"},
      {Nested(120),
       "Bad.json at "
       "/children/0/children/0/children/0/children/0/children/0/children/0/children/0/"},
      {R"({"children": [{"template": ")" + longName + R"("}]})",
       "Bad.json at /children/0/template: template name has a part longer than 247 bytes"},
      {R"({"children": [{"template": "../../etc/passwd"}]})",
       "Bad.json at /children/0/template: template name leaves the assets folder"},
  };
  for (const Case& c : cases)
    ExpectOneError<engine::Template>("Bad", c.text, "Bad.json",
                                     "Could not load template " + c.message);
}

TEST_F(BadAssetTest, ObjectsNestedTooDeepThroughTemplatesAreRefused) {
  Write("Deep.json", Nested(90));
  // Uses Deep at two depths. Nested(90) is 91 objects, so the first use reaches level 92 and the
  // second, one object further down, reaches 93. The deeper branch is the one that counts.
  Write("Twice.json",
        R"({"children": [{"template": "Deep"}, {"children": [{"template": "Deep"}]}]})");
  EXPECT_TRUE(engine->GetResources().Load<engine::Template>("Twice"));  // 93 levels
  std::string place;
  for (int i = 0; i < 10; ++i) place += "/children/0";
  // Ten wrappers above the 93 levels of Twice make 103, over the limit of 100. Each file alone is
  // shallow enough, so the depth has to be added up across templates, and the error points at the
  // reference that goes too far.
  ExpectOneError<engine::Template>(
      "Bad", Nested(10, R"({"template": "Twice"})"), "Bad.json",
      "Bad.json at " + place + "/template: objects nested deeper than 100 with template \"Twice\"");
}

TEST_F(BadAssetTest, ALongAssetNameIsReportedNotThrown) {
  errors.clear();
  // No file is written here: the name itself is refused before a file by that name could matter.
  EXPECT_EQ(engine->GetResources().Load<engine::Sprite>(std::string(400, 'y')), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Resource name has a part longer than 247 bytes: yyy"));
  // A plain question about the same name gets a plain no, without an exception.
  EXPECT_FALSE(engine->GetResources().Exists(std::string(400, 'y'), ".json"));
}

TEST_F(BadAssetTest, SpritesNameTheFileAndThePlace) {
  // These places start inside the sprite and have no leading slash, unlike those of templates.
  // Values such as 1e30 and 3e38 still fit a float, so it is the range of each field that refuses
  // them, not the number reader.
  struct Case {
    const char* text;
    const char* place;
  } cases[] = {
      {R"({"size": [10, 10], "shapes": [{"type": "roundRect", "fill": "#ffffff"}]})",
       "shapes/0: missing \"rect\""},
      {R"({"size": [1e30, 10], "shapes": []})", "size: each side must be from 1 to 4096 pixels"},
      {R"({"size": [10, 1e400], "shapes": []})", "number overflow parsing '1e400' at line 1"},
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [1e30, 5], "radius": 2,
           "fill": "#ffffff"}]})",
       "shapes/0/center: must be from -1000000 to 1000000"},
      {R"({"size": [10, 10], "shapes": [{"type": "roundRect", "rect": [0, 0, 1e30, 4],
           "fill": "#ffffff"}]})",
       "shapes/0/rect: must be from -1000000 to 1000000"},
      {R"({"size": [10, 10], "shapes": [{"type": "stroke", "points": [[0, 0], [4, 4]],
           "width": 3e38, "fill": "#ffffff"}]})",
       "shapes/0/width: must be from -1000000 to 1000000"},
  };
  for (const Case& c : cases)
    ExpectOneError<engine::Sprite>("Sprites/Bad", c.text, "Sprites/Bad.sprite.json", c.place);
}

TEST_F(BadAssetTest, MaterialsAndSkeletonsNameTheNumberBeyondRange) {
  const std::string text = "{\n  \"color\": [1e400, 0, 0]}";
  ExpectOneError<engine::Material>("Bad", text, "Bad.material.json",
                                   "Bad.material.json): number overflow parsing '1e400' at line 2");
  ExpectOneError<engine::SkeletonData>("Bad", text, "Bad.skel.json",
                                       "not valid JSON, number overflow parsing '1e400' at line 2");
}

TEST_F(BadAssetTest, ColoursFarOutsideTheRangeStillRasterize) {
  // Each number fits a float, so the file is valid and has to load, unlike the sprites refused
  // above. A colour this far out must be brought into range before it becomes an integer channel,
  // as converting it directly is undefined in C++.
  Write("Sprites/Hot.sprite.json",
        R"({"size": [4, 4], "shapes": [{"type": "circle", "center": [2, 2], "radius": 2,
            "fill": [3e38, -3e38, 1, 3e38], "outline": [1, 1, 1, 3e38], "outlineWidth": 1}]})");
  auto sprite = engine->GetResources().Load<engine::Sprite>("Sprites/Hot");
  ASSERT_TRUE(sprite);
  // The width is the 4 from "size"; getting this far shows that the sprite has a texture with
  // pixels.
  EXPECT_EQ(sprite->GetTexture()->Pixels().Width(), 4);
}

TEST_F(BadAssetTest, SoundsBoundEverySizeTheyAskFor) {
  // Stops inside the first track, still open. A row can put top-level fields before it, add track
  // fields after it, and must close it with "}]}".
  const std::string tone =
      R"("instruments": {"a": {}}, "tracks": [{"instrument": "a", "pattern": "x")";
  // Most rows put one field out of range. Others have fields that pass alone but ask for too much
  // together: a length of 10 with a step of 1e-30 needs far more than 100000 steps, and the last
  // row overlaps long five-note chords with many harmonics.
  struct Case {
    std::string text, place;
  } cases[] = {
      {"{\"length\": 1e7, " + tone + "}]}", "length: must be from 0 to 60"},
      {"{\"length\": 1e9, " + tone + "}]}", "length: must be from 0 to 60"},
      {"{\"bars\": 1000, " + tone + "}]}", "bars: the sound would last longer than 60 seconds"},
      {"{" + tone + ", \"repeat\": 1e9}]}", "tracks/0/repeat: must be from 0 to 100000"},
      {"{\"length\": 10, " + tone + ", \"step\": 1e-30}]}", "tracks/0: more than 100000 steps"},
      {"{" + tone + ", \"transpose\": 1e10}]}", "tracks/0/transpose: must be from -48 to 48"},
      {"{" + tone + ", \"start\": -4}]}", "tracks/0/start: must be from 0 to 100000"},
      {"{\"echo\": {\"time\": -1}, " + tone + "}]}", "echo/time: must be from 0 to 10"},
      {R"({"instruments": {"a": {"decay": 1e30}}, "tracks": [{"instrument": "a", "pattern": "x"}]})",
       "instruments/a/decay: must be from 0 to 10"},
      {R"({"instruments": {"a": {"lowpass": [0, 900]}}, "tracks": [{"instrument": "a", "pattern": "x"}]})",
       "instruments/a/lowpass/0: must be from 10 to 100000"},
      {R"({"instruments": {"a": {}}, "tracks": [{"instrument": "a", "pattern": "x@nan"}]})",
       "tracks/0/pattern: bad velocity in \"x@nan\""},
      {R"({"bpm": 1e400, "instruments": {}, "tracks": []})",
       "number overflow parsing '1e400' at line 1, column 9"},
      {R"({"length": 60, "instruments": {"a": {"harmonics": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
           1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "sustain": 1, "detune": 5}},
          "tracks": [{"instrument": "a", "step": 0.5, "pattern": "E4+A4+C5+E5+G5 -"}]})",
       "tracks: too many notes sounding at once to render"},
  };
  for (const Case& c : cases)
    ExpectOneError<engine::AudioClip>("Sounds/Bad", c.text, "Sounds/Bad.sound.json",
                                      "Cannot load sound Sounds/Bad: " + c.place);
}

TEST_F(BadAssetTest, ASoundThatCannotBeOpenedIsNotCalledMalformed) {
  // Gone between the look-up and the read, or closed to this user.
  errors.clear();
  // Calls the file loader directly with a path that does not exist, so the failure comes from
  // opening the file and not from looking up the name.
  EXPECT_EQ(engine::AudioClip::LoadFromFile(assets.Path() / "Sounds/Gone.sound.json", "Sounds/Gone",
                                            engine->GetResources()),
            nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // Compares the whole message, so no words about bad JSON can slip in beside the system's reason.
  EXPECT_EQ(errors[0],
            "Cannot load sound Sounds/Gone: cannot be opened: No such file or directory");
}

// Does without the fixture, whose constructor starts an engine before the test body runs; here the
// layer file must be in place first, and two engines are needed.
TEST(LayerTable, AMissingLayerFileIsReportedByItsOwnName) {
  test::TempDir data, assets;
  engine::EngineOptions options;
  options.settings = engine::AppSettings::ForDataDir(data.Path());
  options.settings.assetsDir = assets.Path();
  options.echoLog = false;
  std::vector<std::string> errors;
  {
    std::filesystem::create_directories(assets.Path() / "Settings");
    std::ofstream(assets.Path() / "Settings/Layers.json") << R"({"layers": ["Default", 1e400]})";
  }
  // The malformed file has to come first, because the second pass removes it and nothing writes it
  // again.
  for (bool present : {true, false}) {
    if (!present) std::filesystem::remove(assets.Path() / "Settings/Layers.json");
    engine::Log log;
    log.SetEcho(false);
    engine::Engine engine(options);
    // The engine reads the table as it starts; read it again to catch the message.
    engine.GetLog().AddListener(
        [&](const engine::LogLine& line) { errors.push_back(line.message); });
    // Both passes share the list, and this listener takes messages of every level. Clearing it
    // just before the load means the single message counted below comes from that load.
    errors.clear();
    engine.GetLayers().Load(assets.Path() / "Settings/Layers.json", engine.GetLog());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Settings/Layers.json: "));
    EXPECT_THAT(errors[0], HasSubstr(present ? "number overflow parsing '1e400' at line 1"
                                             : "cannot be opened: No such file or directory"));
  }
}

}  // namespace
