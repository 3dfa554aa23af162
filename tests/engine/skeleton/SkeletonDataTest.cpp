/*
 * Checks how skeleton JSON is turned into SkeletonData: what order is kept, how shapes become
 * triangles, and how faults are reported. Most tests start from the shared test document, and some
 * change one place in it before reading. Read reports a fault by throwing an error that names the
 * place, while loading through Resources turns a fault into a log line and a null result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TestSkeleton.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

TEST(SkeletonDataTest, KeepsTheFileOrderOfAnimationsAndSlots) {
  auto data = test::TestSkeletonData();
  std::vector<std::string> names;
  for (const auto& a : data->Animations()) names.push_back(a.name);
  // As written in the file, not sorted: by name, blink would come first.
  EXPECT_EQ(names, (std::vector<std::string>{"loop-a", "blink", "nod", "pose"}));
  EXPECT_EQ(data->Slots()[2].name, "hat");
  EXPECT_FLOAT_EQ(data->FindAnimation("loop-a")->duration, 1);
  EXPECT_FLOAT_EQ(data->FindAnimation("blink")->duration, 0.8f);
  const auto& events = data->FindAnimation("loop-a")->events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FLOAT_EQ(events[0].time, 0.05f) << "sorted by time";
  // The key at 0.05 gives no string of its own, so the value comes from the event's declaration.
  EXPECT_EQ(events[0].stringValue, "left") << "defaults from the declared event";
  EXPECT_EQ(events[1].intValue, 7) << "overridden by the key";
}

TEST(SkeletonDataTest, ShapesBecomeTriangles) {
  auto data = test::TestSkeletonData();
  const engine::Skin& skin = *data->DefaultSkin();
  int hat = data->FindSlot("hat"), eye = data->FindSlot("eye");
  const engine::Attachment* crown = skin.Find(hat, "crown");
  // A picture is a plain quad: four corners with a uv each, and two triangles of three indices.
  EXPECT_EQ(crown->vertices.size(), 4u);
  EXPECT_EQ(crown->uvs.size(), 4u);
  EXPECT_EQ(crown->triangles.size(), 6u);
  for (const engine::Attachment* a :
       {skin.Find(hat, "cap"), skin.Find(eye, "open"), skin.Find(eye, "closed")}) {
    SCOPED_TRACE(a->name);
    // Outlines of these shapes are broken into many points, and they carry no uvs because they are
    // filled with colour, not with a picture.
    EXPECT_GT(a->vertices.size(), 8u);
    EXPECT_TRUE(a->uvs.empty());
    ASSERT_EQ(a->triangles.size() % 3, 0u);
    for (uint16_t i : a->triangles) EXPECT_LT(i, a->vertices.size());
  }
}

TEST(SkeletonDataTest, ConcavePolygonIsTriangulatedInsideItsOutline) {
  json doc = test::TestSkeletonJson();
  // An L shape of area 3: every triangle lies inside, so their areas add up to it.
  doc["skins"][0]["attachments"]["hat"]["ell"] = {
      {"type", "polygon"}, {"points", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}};
  auto data = engine::SkeletonData::Read(doc, "Test");
  const engine::Attachment& ell = *data->DefaultSkin()->Find(data->FindSlot("hat"), "ell");
  // A simple polygon of n corners splits into n - 2 triangles: 6 corners give 4, which is 12
  // indices.
  ASSERT_EQ(ell.triangles.size(), 12u);
  float area = 0;
  for (size_t i = 0; i < ell.triangles.size(); i += 3) {
    auto a = ell.vertices[ell.triangles[i]], b = ell.vertices[ell.triangles[i + 1]],
         c = ell.vertices[ell.triangles[i + 2]];
    // The cross product of two edges is twice the signed area, positive when the corners run
    // counter-clockwise.
    float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(twice, 0) << "counter-clockwise, not degenerate";
    area += twice / 2;
  }
  // The outline is a 2 x 1 bar with a 1 x 1 square on it. A triangle across the notch would push
  // the sum above 3.
  EXPECT_FLOAT_EQ(area, 3);
}

// Each case breaks the test skeleton in one place; the message must name it.
TEST(SkeletonDataTest, BrokenDataNamesThePlaceOfTheFault) {
  struct Case {
    // A JSON pointer to the value that is replaced, or added if the key is not there yet.
    const char* pointer;
    json value;
    std::string message;
  };
  // Messages write list positions in brackets, so /bones/1/parent is reported as bones[1]/parent,
  // and animations also give their name. The place named is where the fault shows, which need not
  // be where the change was made: moving key 0 of nod to 0.3 is reported at key 1, the one then
  // out of order.
  const Case cases[] = {
      {"/bones/1/parent", "nope", "bones[1]/parent: no bone \"nope\" before this one"},
      {"/bones/0/rotaton", 5, "bones[0]/rotaton: unknown key"},
      {"/bones/2/name", "head", "bones[2]/name: a second bone \"head\""},
      {"/slots/1/bone", "tail", "slots[1]/bone: no bone \"tail\""},
      {"/slots/1/color", "#zz0000", "slots[1]/color: expected a colour"},
      {"/slots/2/attachment", "sombrero", "slots[2]/attachment: no attachment \"sombrero\""},
      {"/skins/0/attachments/hat/cap/type", "star",
       "skins[0]/attachments/hat/cap/type: unknown attachment type \"star\""},
      {"/skins/0/attachments/eye/open/radius", 0,
       "skins[0]/attachments/eye/open/radius: must be greater than 0"},
      {"/skins/0/attachments/hat/cap",
       json{{"type", "polygon"}, {"points", {{0, 0}, {1, 1}, {2, 2}}}},
       "skins[0]/attachments/hat/cap/points: not a simple polygon"},
      {"/skins/1/attachments/cape", json::object(), "skins[1]/attachments/cape: no slot \"cape\""},
      {"/animations/1/name", "loop-a", "animations[1] \"loop-a\": a second animation"},
      {"/animations/0/bones/head/rotate/1/time", "1",
       "animations[0] \"loop-a\"/bones/head/rotate[1]/time: expected a number, got a string"},
      {"/animations/0/bones/head/rotate/1/time", -1,
       "animations[0] \"loop-a\"/bones/head/rotate[1]/time: must not be negative"},
      {"/animations/2/bones/head/rotate/0/time", 0.3,
       "animations[2] \"nod\"/bones/head/rotate[1]/time: keys must be in time order"},
      {"/animations/2/bones/head/rotate/0/curve", "bezier",
       "animations[2] \"nod\"/bones/head/rotate[0]/curve: expected \"linear\" or \"stepped\""},
      {"/animations/2/events/0/name", "boom",
       "animations[2] \"nod\"/events[0]/name: no event \"boom\" declared"},
      {"/animations/1/slots/eye/attachment/1/name", "winking",
       "animations[1] \"blink\"/slots/eye/attachment[1]/name: no attachment \"winking\""},
      {"/animations/3/bones/tail", json::object(),
       "animations[3] \"pose\"/bones/tail: no bone \"tail\""},
      {"/animations", json::object(), "animations: expected a list, got an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // A fresh document for every case, so that faults do not pile up.
    json doc = test::TestSkeletonJson();
    // Assigning through the pointer creates a missing last key, which is how the misspelt
    // "rotaton" and the unknown "cape" get in.
    doc[json::json_pointer(c.pointer)] = c.value;
    try {
      engine::SkeletonData::Read(doc, "Broken");
      // Reached only if Read took the broken document without throwing.
      ADD_FAILURE() << "accepted";
    } catch (const engine::SkeletonDataError& error) {
      // Compares the start of the message only, so a case may leave out further detail at its end.
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
    }
  }
}

TEST(SkeletonDataTest, LoadingABrokenFileLogsItsNameAndGivesNothing) {
  test::TestEngine engine;
  test::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "Skeletons");
  // Each stream is a temporary that closes at the end of its statement, so the files are fully
  // written before anything is loaded.
  std::ofstream(assets.Path() / "Skeletons/Good.skel.json") << test::TestSkeletonJson().dump();
  // Stops in the middle of an object, so the JSON parser itself fails. The next file is valid JSON
  // with a value of the wrong type, which only the skeleton reader can notice.
  std::ofstream(assets.Path() / "Skeletons/Cut.skel.json") << R"({"bones": [{"name": )";
  std::ofstream(assets.Path() / "Skeletons/Wrong.skel.json") << R"({"bones": [{"name": 3}]})";
  engine::Resources resources(assets.Path(), engine->GetLog());

  EXPECT_EQ(resources.Load<engine::SkeletonData>("Skeletons/Cut"), nullptr);
  EXPECT_EQ(resources.Load<engine::SkeletonData>("Skeletons/Wrong"), nullptr);
  auto good = resources.Load<engine::SkeletonData>("Skeletons/Good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->Name(), "Skeletons/Good");
  // Three loads were tried and only Good counts.
  EXPECT_EQ(resources.LoadedCount(), 1u) << "broken data is not cached";

  std::string path = (assets.Path() / "Skeletons/Wrong.skel.json").string();
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Error,
                            "Broken skeleton data Skeletons/Wrong (" + path +
                                "): bones[0]/name: expected a string, got a whole number"));
  // Only the start of the line and the phrase "not valid JSON" are checked, so the test does not
  // depend on the rest of the wording.
  bool cutLogged = false;
  for (const auto& line : engine.Lines())
    cutLogged |= line.message.starts_with("Broken skeleton data Skeletons/Cut (") &&
                 line.message.find("not valid JSON") != std::string::npos;
  EXPECT_TRUE(cutLogged);
}

}  // namespace
