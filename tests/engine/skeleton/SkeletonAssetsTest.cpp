/*
 * Loads each skeleton in a table through the engine's resources and checks that the listed
 * animations, skins and attachments exist in it. It then poses every animation the skeleton has,
 * listed or not, and requires something to draw. The log must be empty at the end, so a problem
 * that is only logged fails the test too.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// What the game's code asks of the skeletons we ship, by name.
struct Expected {
  const char* asset;
  std::vector<std::string> animations;  // names, or family prefixes ending in '*'
  // The first one is worn during the attachment and pose checks; with an empty list no skin is
  // set.
  std::vector<std::string> skins;
  // Slot name, then the attachments that must be settable in that slot.
  std::vector<std::pair<std::string, std::vector<std::string>>> slotAttachments;
};

// Counts from 1, not 0: Numbered("hat-", 3) gives hat-1, hat-2, hat-3.
std::vector<std::string> Numbered(const char* prefix, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

TEST(SkeletonAssetsTest, ShippedSkeletonsHaveWhatTheGameAsksFor) {
  test::TestEngine engine;
  const std::vector<Expected> expected = {
      {"Skeletons/Avatar",
       {"be*", "z-drop*", "lose*", "boom*", "dien*"},
       Numbered("skin-", 6),
       {{"hat", Numbered("hat-", 6)}}},
      {"Skeletons/Hand", {"press", "drag", "release"}, {}, {}},
      {"Skeletons/Logo", {"begin", "idle"}, {}, {}},
      {"Skeletons/UnlockButton",
       {"idle"},
       {},
       {{"line", Numbered("line-", 6)},
        {"hat", Numbered("hat-", 6)},
        {"skin", Numbered("skin-", 6)}}},
      {"Skeletons/ItemPreview",
       {"idle"},
       {},
       {{"item", Numbered("line-", 6)},
        {"hat", Numbered("hat-", 6)},
        {"skin", Numbered("skin-", 6)}}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.asset);
    auto data = engine->GetResources().Load<SkeletonData>(e.asset);
    ASSERT_NE(data, nullptr);
    for (const std::string& name : e.animations) {
      bool family = name.ends_with('*');
      // Drops the star of a family, so "be*" is met by one or more animations starting with "be";
      // a name without a star must match in full.
      std::string_view prefix = std::string_view(name).substr(0, name.size() - (family ? 1 : 0));
      bool found = false;
      for (const auto& animation : data->Animations())
        found |= family ? animation.name.starts_with(prefix) : animation.name == name;
      EXPECT_TRUE(found) << name;
    }
    for (const auto& animation : data->Animations())
      EXPECT_GT(animation.duration, 0) << animation.name;
    for (const std::string& skin : e.skins) EXPECT_NE(data->FindSkin(skin), nullptr) << skin;

    Skeleton skeleton(data);
    if (!e.skins.empty()) skeleton.SetSkin(e.skins.front());
    skeleton.SetSlotsToSetupPose();
    for (const auto& [slot, attachments] : e.slotAttachments)
      for (const std::string& attachment : attachments)
        EXPECT_TRUE(skeleton.SetAttachment(slot, attachment)) << slot << "/" << attachment;

    // Every animation poses without faults and leaves something on screen.
    AnimationState state(data);
    for (const auto& animation : data->Animations()) {
      // Taken halfway through, where the keys are in play. The order matters: Apply poses the
      // bones, UpdateWorldTransform places them, and only then can the drawables be collected.
      state.SetAnimation(0, animation.name, true);
      state.Update(animation.duration / 2);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
      SkeletonDrawList list;
      AppendDrawables(skeleton, {}, list);
      EXPECT_FALSE(list.drawables.empty()) << animation.name;
    }
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(engine.Lines().empty()) << engine.Lines().front().message;
}

}  // namespace
