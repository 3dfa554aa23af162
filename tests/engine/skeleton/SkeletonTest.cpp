/*
 * Exercises a Skeleton's pose directly, without any rendering: bone transforms, skins, named
 * attachments, the setup pose and animation. Each test gets a fresh skeleton over the data from
 * TestSkeleton.h, changes it by name and reads the result back from its slots and bones. Refused
 * changes are checked twice, by the state they leave behind and by the warning they log through
 * the test engine.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TestSkeleton.h"
#include "support/TestEngine.h"

namespace {

using engine::Color;
using engine::LogLevel;

struct SkeletonFixture : ::testing::Test {
  test::TestEngine engine;
  std::shared_ptr<engine::SkeletonData> data = test::TestSkeletonData();
  engine::Skeleton skeleton{data};

  // The name of what a slot shows, with "" standing for an empty slot. The slot itself must exist,
  // because the result of FindSlot is dereferenced at once.
  std::string Shown(const char* slot) {
    const engine::Attachment* a = skeleton.FindSlot(slot)->attachment;
    return a ? a->name : "";
  }
};

TEST_F(SkeletonFixture, WorldTransformsFollowTheParentChain) {
  skeleton.FindBone("root")->rotation = 90;
  skeleton.FindBone("root")->scaleX = 2;
  // The local values set above reach worldX, worldY and the rotation through this call, so it has
  // to come before the reads.
  skeleton.UpdateWorldTransform();
  const engine::Bone& hat = *skeleton.FindBone("hatBone");
  // hatBone is 1.5 up the rotated root's y axis; root's x scale does not touch its y axis.
  EXPECT_NEAR(hat.worldX, -1.5f, 1e-5);
  EXPECT_NEAR(hat.worldY, 0, 1e-5);
  EXPECT_NEAR(hat.WorldRotation(), 90, 1e-4);
  // The root's x axis, turned by 90 degrees and stretched by 2, points along (0, 2). One unit
  // along it from (-1.5, 0) is therefore (-1.5, 2).
  engine::Vector2 tip = hat.LocalToWorld({1, 0});  // the x axis is stretched by 2
  EXPECT_NEAR(tip.x, -1.5f, 1e-5);
  EXPECT_NEAR(tip.y, 2, 1e-5);
}

TEST_F(SkeletonFixture, SkinsSwapTheAttachmentsOfTheirSlots) {
  EXPECT_EQ(Shown("face"), "") << "the face exists only in skins";
  EXPECT_EQ(Shown("eye"), "open") << "setup attachment from the default skin";

  ASSERT_TRUE(skeleton.SetSkin("skin-1"));
  // Both skins name their attachment "face", so only the colour tells them apart: #ffcc99 is 255,
  // 204, 153, which gives 1, 0.8, 0.6.
  EXPECT_EQ(skeleton.FindSlot("face")->attachment->color, (Color{1, 0.8f, 0.6f, 1}));
  ASSERT_TRUE(skeleton.SetSkin("skin-2"));
  EXPECT_EQ(skeleton.FindSlot("face")->attachment->color, (Color{0.6f, 0.8f, 1, 1}));
  EXPECT_EQ(Shown("eye"), "open") << "default skin attachments stay";

  // An unknown skin returns false and leaves the current one in place.
  EXPECT_FALSE(skeleton.SetSkin("skin-9"));
  EXPECT_EQ(skeleton.GetSkin()->Name(), "skin-2");
  EXPECT_TRUE(engine.Logged(LogLevel::Warning, "Skin not found in skeleton Test: skin-9"));
}

TEST_F(SkeletonFixture, AttachmentsAreSetClearedAndRefusedByName) {
  EXPECT_TRUE(skeleton.SetAttachment("hat", "crown"));
  EXPECT_EQ(skeleton.FindSlot("hat")->attachment->sprite, "Hats/crown");
  EXPECT_FALSE(skeleton.SetAttachment("hat", "sombrero"));
  // The crown exists but the slot does not, which is reported by slot name alone; a missing
  // attachment is reported as slot/attachment.
  EXPECT_FALSE(skeleton.SetAttachment("cape", "crown"));
  EXPECT_EQ(Shown("hat"), "crown") << "a refused change leaves the slot as it was";
  EXPECT_TRUE(
      engine.Logged(LogLevel::Warning, "Attachment not found in skeleton Test: hat/sombrero"));
  EXPECT_TRUE(engine.Logged(LogLevel::Warning, "Slot not found in skeleton Test: cape"));
  EXPECT_TRUE(skeleton.ClearAttachment("hat"));
  EXPECT_EQ(Shown("hat"), "");
}

TEST_F(SkeletonFixture, SetupPoseRestoresSlotsAndBonesButNotTheSkeletonColour) {
  skeleton.SetSkin("skin-1");
  skeleton.SetAttachment("hat", "cap");
  skeleton.SetAttachment("eye", "closed");
  skeleton.FindSlot("eye")->color = {0, 1, 0, 1};
  skeleton.FindBone("head")->rotation = 45;
  skeleton.SetColor({1, 1, 1, 0.392f});
  skeleton.SetToSetupPose();
  EXPECT_EQ(Shown("hat"), "");
  EXPECT_EQ(Shown("eye"), "open");
  // The face exists only in skins, so seeing it here shows that the reset keeps the chosen skin as
  // well.
  EXPECT_EQ(Shown("face"), "face");
  EXPECT_EQ(skeleton.FindSlot("eye")->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, 0);
  EXPECT_FLOAT_EQ(skeleton.GetColor().a, 0.392f);
}

TEST_F(SkeletonFixture, AnimationsPoseKeyedPropertiesAndLeaveTheRestAlone) {
  engine::AnimationState state(data);
  skeleton.SetAttachment("hat", "cap");
  state.SetAnimation(0, "blink", true);
  struct Case {
    float time;
    const char* eye;
    Color color;
  };
  // The times are steps, not positions: the track stands at 0.2, 0.4 and 0.7 of 0.8 seconds. At
  // 0.7 the colour is 0.875 of the way from red to blue, hence 0.125 red, and the key at 0.6 has
  // opened the eye again. The second case lands on the key at 0.4, which already counts.
  for (Case c : {Case{0.2f, "open", {0.75f, 0, 0.25f, 1}}, Case{0.2f, "closed", {0.5f, 0, 0.5f, 1}},
                 Case{0.3f, "open", {0.125f, 0, 0.875f, 1}}}) {
    state.Update(c.time);
    state.Apply(skeleton);
    SCOPED_TRACE(state.GetCurrent(0)->TrackTime());
    EXPECT_EQ(Shown("eye"), c.eye);
    Color got = skeleton.FindSlot("eye")->color;
    EXPECT_NEAR(got.r, c.color.r, 1e-5);
    EXPECT_NEAR(got.b, c.color.b, 1e-5);
  }
  EXPECT_EQ(Shown("hat"), "cap") << "no animation keys the hat";

  state.SetAnimation(0, "nod", false);
  // Steps again, reaching 0.2 and then 0.3. Blending towards the key at 0.25 would give 16 degrees
  // at 0.2; the stepped curve stays at 0 until that key and then jumps to 20.
  for (auto [time, angle] : {std::pair{0.2f, 0.0f}, std::pair{0.1f, 20.0f}}) {
    state.Update(time);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, angle) << "stepped keys hold their value";
  }
}

}  // namespace
