/*
 * These tests drive the components that pick, swap, fade and time skeleton animations, using an
 * in-memory skeleton and a test engine. A test builds an object through the fixture, calls the
 * component or runs frames, then reads the result back from the skeleton's current track, its
 * slots or the active flags of objects. RunSeconds counts real seconds, so tests that change the
 * time scale can tell scaled from unscaled playback. Track times and events depend on the
 * one-second length of the animations, and a component must have its references before it is used.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "character/CallNextPose.h"
#include "character/Hand.h"
#include "character/RandomAvatar.h"
#include "character/SetAnimationName.h"
#include "character/SetSkeletonAlpha.h"
#include "character/UnTimeScaleSkeletonAnim.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/SectionSettings.h"
#include "shop/ItemShopManager.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::SkeletonAnimation;

// Animation families told apart by plain prefixes, events named "end" and
// others, and a hat slot with three hats.
std::shared_ptr<engine::SkeletonData> FamilyData() {
  // The rotation keys at 0 and 1 make an animation last one second. Tests that loop past the end
  // rely on this to know when an event comes round again.
  auto animation = [](const char* name, nlohmann::json events = nlohmann::json::array()) {
    return nlohmann::json{
        {"name", name},
        {"bones",
         {{"head", {{"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", 1}, {"angle", 90}}}}}}}},
        {"events", events}};
  };
  // The names are near misses on purpose: "beam" shares "be" without a hyphen, "Be-upper" differs
  // only in case, and "lose-dizzy" comes after "lose-sad" and not next to it. Nothing starts with
  // "dien", which gives the tests an empty family. The "ending" event has "end" as its prefix, so
  // a listener that compares loosely would react too early.
  nlohmann::json data = {
      {"bones", {{{"name", "root"}}, {{"name", "head"}, {"parent", "root"}}}},
      {"slots", {{{"name", "hat"}, {"bone", "head"}}}},
      {"skins",
       {{{"name", "default"},
         {"attachments",
          {{"hat",
            {{"cap", {{"type", "circle"}, {"radius", 0.3}}},
             {"crown", {{"type", "circle"}, {"radius", 0.4}}},
             {"bow", {{"type", "circle"}, {"radius", 0.2}}}}}}}}}},
      {"events", {{{"name", "end"}}, {{"name", "ending"}}}},
      {"animations",
       {animation("be-idle"), animation("lose-sad"), animation("beam"), animation("boom"),
        animation("lose-dizzy"), animation("Be-upper"), animation("z-drop"),
        animation("pose", {{{"time", 0.5}, {"name", "ending"}}, {{"time", 0.9}, {"name", "end"}}}),
        animation("press"), animation("drag")}}};
  return engine::SkeletonData::Read(data, "Families");
}

struct AvatarTest : ::testing::Test {
  test::TestEngine engine;
  std::shared_ptr<engine::SkeletonData> data = FamilyData();

  // An object with the skeleton and then (or before it) another component.
  template <class T>
  T* WithSkeleton(bool skeletonFirst = true, SkeletonAnimation** skeleton = nullptr) {
    // The object stays inactive while it is put together, so the components go live in one step
    // with the skeleton data already assigned. Adding T before or after the skeleton shows whether
    // it depends on component order.
    GameObject* object = engine->CreateGameObject("Avatar");
    object->SetActive(false);
    T* component = nullptr;
    if (!skeletonFirst) component = object->AddComponent<T>();
    auto* anim = object->AddComponent<SkeletonAnimation>();
    anim->skeletonData = data;
    if (skeletonFirst) component = object->AddComponent<T>();
    if (skeleton) *skeleton = anim;
    object->SetActive(true);
    return component;
  }
  static std::string Playing(SkeletonAnimation* skeleton) { return skeleton->AnimationName(); }
};

TEST_F(AvatarTest, FamiliesArePlainCaseSensitivePrefixesInDataOrder) {
  auto* avatar = WithSkeleton<RandomAvatar>();
  struct Case {
    const char* prefix;
    std::vector<std::string> names;
  };
  // "be" must give "be-idle" and "beam" but leave out "Be-upper". The "lose" pair is expected in
  // data order, which is not alphabetical, so sorting the result would fail here.
  for (const Case& c : {Case{"be", {"be-idle", "beam"}}, Case{"lose", {"lose-sad", "lose-dizzy"}},
                        Case{"boom", {"boom"}}, Case{"z-drop", {"z-drop"}}, Case{"dien", {}}})
    EXPECT_EQ(avatar->FilterAnimationNames(c.prefix), c.names) << c.prefix;
}

TEST_F(AvatarTest, RandomFamilyAnimationIsPickedEvenlyAndLoops) {
  SkeletonAnimation* skeleton = nullptr;
  auto* avatar = WithSkeleton<RandomAvatar>(true, &skeleton);
  struct Case {
    void (*play)(RandomAvatar&);
    std::vector<std::string> family;
  };
  const Case cases[] = {
      {[](RandomAvatar& a) { a.PlayRandomAnimBe(); }, {"be-idle", "beam"}},
      {[](RandomAvatar& a) { a.PlayRandomAnimHeadWithName("lose"); }, {"lose-sad", "lose-dizzy"}},
      {[](RandomAvatar& a) { a.PlayRandomAnimHeadWithName("boom"); }, {"boom"}},
      {[](RandomAvatar& a) { a.PlayRandomAnimCollide(); }, {"z-drop"}},
  };
  // With 400 picks a family of two expects 200 of each name, give or take 50. A fair choice has a
  // standard deviation of 10 there, so a chance failure is very unlikely, while a clear bias
  // shows.
  constexpr int kPicks = 400;
  for (const Case& c : cases) {
    std::map<std::string, int> counts;
    for (int i = 0; i < kPicks; ++i) {
      c.play(*avatar);
      ++counts[Playing(skeleton)];
      EXPECT_TRUE(skeleton->GetAnimationState().GetCurrent(0)->Loop());
    }
    // A stray name from outside the family would raise the count of distinct names, so this check
    // comes before the one on frequencies. It also has to come first because counts[name] inserts
    // a zero for a missing name.
    ASSERT_EQ(counts.size(), c.family.size()) << c.family[0];
    for (const std::string& name : c.family)
      EXPECT_NEAR(counts[name], kPicks / c.family.size(), kPicks / 8) << name;
  }
}

TEST_F(AvatarTest, CreationPlaysAnIdleAnimationWhereverTheSkeletonSits) {
  for (bool skeletonFirst : {true, false}) {
    SkeletonAnimation* skeleton = nullptr;
    WithSkeleton<RandomAvatar>(skeletonFirst, &skeleton);
    engine->Frame();
    // The pick is random, so either member of the "be" family is right; the test only rules out no
    // animation or one from another family.
    std::string playing = Playing(skeleton);
    EXPECT_TRUE(playing == "be-idle" || playing == "beam") << skeletonFirst << " " << playing;
  }
}

TEST_F(AvatarTest, AFamilyWithoutAnimationsKeepsWhatPlays) {
  SkeletonAnimation* skeleton = nullptr;
  auto* avatar = WithSkeleton<RandomAvatar>(true, &skeleton);
  avatar->PlayRandomAnimHeadWithName("boom");
  // An empty family must neither clear the track nor fail: it leaves "boom" running and logs a
  // warning that carries the object's name and the prefix.
  avatar->PlayRandomAnimHeadWithName("dien");
  EXPECT_EQ(Playing(skeleton), "boom");
  EXPECT_TRUE(
      engine.Logged(engine::LogLevel::Warning, "Avatar has no animation starting with \"dien\""));
}

TEST_F(AvatarTest, HatIdChoosesTheAttachmentOrClearsTheSlot) {
  SkeletonAnimation* skeleton = nullptr;
  auto* avatar = WithSkeleton<RandomAvatar>(true, &skeleton);
  auto* shop = engine->CreateGameObject("Shop")->AddComponent<ItemShopManager>();
  shop->hatSlotName = "hat";
  // Hat ids count from 1 because 0 means no hat. Id 3 therefore reads index 2, "crown", and id 1
  // reads index 0, "cap".
  shop->hatSources = {"cap", "bow", "crown"};
  // An empty slot has a null attachment, which is reported as "none" so that it can be compared
  // like a hat name.
  auto worn = [&] {
    const engine::Slot* slot = skeleton->GetSkeleton().FindSlot("hat");
    return slot->attachment ? slot->attachment->name : std::string("none");
  };
  struct Case {
    int id;
    std::string worn;
  };
  for (Case c : {Case{3, "crown"}, Case{1, "cap"}, Case{0, "none"}, Case{2, "bow"}}) {
    SectionSettings::SetCurrentHatID(c.id);
    avatar->ChangeCharactorHat();
    EXPECT_EQ(worn(), c.worn) << c.id;
  }
  // A stored id past the list (or below it) falls back to hat 0: no hat.
  for (int id : {4, -1}) {
    // Hat 2 is put on first, so that an empty slot afterwards proves the bad id cleared it.
    // Without this the slot might have been empty from the id before.
    SectionSettings::SetCurrentHatID(2);
    avatar->ChangeCharactorHat();
    SectionSettings::SetCurrentHatID(id);
    avatar->ChangeCharactorHat();
    EXPECT_EQ(worn(), "none") << id;
    EXPECT_TRUE(engine.Logged(engine::LogLevel::Warning, "The stored hat id " + std::to_string(id) +
                                                             " is not in the shop; hat 0 is used"));
  }
}

TEST_F(AvatarTest, PoseSwitchesAfterTheWaitInRealTimeEvenWhenFrozen) {
  GameObject* a = engine->CreateGameObject("A");
  GameObject* b = engine->CreateGameObject("B");
  auto* pose = engine->CreateGameObject("Pose")->AddComponent<CallNextPose>();
  pose->callType = CallNextPose::CallType::Wait2Sec;
  // Both lists hold a null entry, so the switch has to skip empty places while it still reaches
  // the object beside them.
  pose->pose1 = {a, nullptr};
  pose->pose2 = {nullptr, b};
  engine->GetTime().SetTimeScale(0);
  engine->Frame();
  // B was created active, so finding it hidden after one frame shows that the component sets up
  // the first pose itself.
  EXPECT_FALSE(b->ActiveSelf());
  // The checks at 1.9 and 2.1 seconds enclose the two-second wait. With the time scale at 0, a
  // wait counted in game time would never end.
  engine->RunSeconds(1.9);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  engine->RunSeconds(0.2);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(AvatarTest, PoseSwitchesOnEveryEndEventOnly) {
  SkeletonAnimation* skeleton = nullptr;
  auto* pose = WithSkeleton<CallNextPose>(true, &skeleton);
  GameObject* a = engine->CreateGameObject("A");
  GameObject* b = engine->CreateGameObject("B");
  pose->pose1 = {a};
  pose->pose2 = {b};
  // The animation loops so that "end" fires once per pass, at 0.9 s, then at about 1.9 s.
  skeleton->GetAnimationState().SetAnimation(0, "pose", true);
  engine->Frame();
  EXPECT_FALSE(b->ActiveSelf());
  // "ending" fires at 0.5 s and must not count.
  engine->RunSeconds(0.7);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  // The track is now at about 1.0 s, past the "end" event at 0.9 s.
  engine->RunSeconds(0.3);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf());
  // A later "end" switches again.
  a->SetActive(true);
  b->SetActive(false);
  // The poses were reset by hand, so only a new event can switch them. Another 0.95 s takes the
  // track to about 1.95 s, just past the second "end" at 1.9 s.
  engine->RunSeconds(0.95);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf());
}

// Track time of track 0 after one second of frames at a time scale.
template <class T>
float TrackTimeAfterASecond(AvatarTest& test, float timeScale) {
  SkeletonAnimation* skeleton = nullptr;
  T* component = test.WithSkeleton<T>(true, &skeleton);
  // Hand does not work without its anim field being set, as the step test below shows, so it gets
  // the skeleton here; the other types need nothing more.
  if constexpr (std::is_same_v<T, Hand>) component->anim = skeleton;
  skeleton->GetAnimationState().SetAnimation(0, "drag", true);
  // One frame at normal speed lets the components start before the scale changes, so start-up is
  // not part of the measured time.
  test.engine->Frame();
  test.engine->GetTime().SetTimeScale(timeScale);
  float start = skeleton->GetAnimationState().GetCurrent(0)->TrackTime();
  test.engine->RunSeconds(1);
  // Track time keeps growing across loops. That is why a plain difference works although "drag" is
  // only one second long.
  float played = skeleton->GetAnimationState().GetCurrent(0)->TrackTime() - start;
  // The engine is shared by later measurements in the same test, so the scale goes back to normal
  // before the next skeleton is built.
  test.engine->GetTime().SetTimeScale(1);
  return played;
}

TEST_F(AvatarTest, HandAndUnscaledSkeletonsAnimateInFrozenTimeWithoutDoubleSpeed) {
  for (float scale : {0.0f, 0.5f, 1.0f}) {
    // Frozen time must play at real speed, but a running clock must not be topped up. At scale 0.5
    // the track gains 0.5 s; adding real time to it would give 1.5 s, and 2 s at scale 1.
    float expected = scale == 0 ? 1 : scale;
    EXPECT_NEAR(TrackTimeAfterASecond<Hand>(*this, scale), expected, 0.02f) << scale;
    EXPECT_NEAR(TrackTimeAfterASecond<UnTimeScaleSkeletonAnim>(*this, scale), expected, 0.02f)
        << scale;
  }
  // A plain skeleton stands still while time is frozen.
  EXPECT_NEAR(TrackTimeAfterASecond<SetAnimationName>(*this, 0), 0, 1e-6f);
}

TEST_F(AvatarTest, HandPlaysEachStepOnceWithItsLoopFlag) {
  SkeletonAnimation* skeleton = nullptr;
  Hand* hand = WithSkeleton<Hand>(true, &skeleton);
  EXPECT_FALSE(hand->IsPlayingAnimation("press"));  // no animation component yet
  hand->anim = skeleton;
  hand->_start = "press";
  hand->_move = "drag";
  hand->_end = "pose";
  EXPECT_FALSE(hand->IsPlayingAnimation("press"));  // nothing on track 0

  hand->PlayAnimStart();
  EXPECT_TRUE(hand->IsPlayingAnimation("press"));
  EXPECT_FALSE(skeleton->GetAnimationState().GetCurrent(0)->Loop());

  hand->PlayAnimMove();
  EXPECT_TRUE(skeleton->GetAnimationState().GetCurrent(0)->Loop());
  engine->RunSeconds(0.5);
  float played = skeleton->GetAnimationState().GetCurrent(0)->TrackTime();
  hand->PlayAnimMove();  // already dragging: carries on
  // A restart would put the track back to 0, so an unchanged time proves that the second call left
  // the running drag alone.
  EXPECT_FLOAT_EQ(skeleton->GetAnimationState().GetCurrent(0)->TrackTime(), played);

  hand->PlayAnimEnd();
  EXPECT_TRUE(hand->IsPlayingAnimation("pose"));
  EXPECT_FALSE(hand->IsPlayingAnimation("drag"));
  EXPECT_FALSE(skeleton->GetAnimationState().GetCurrent(0)->Loop());
}

TEST_F(AvatarTest, FixedAnimationNameAndAlpha) {
  SkeletonAnimation* skeleton = nullptr;
  auto* setName = WithSkeleton<SetAnimationName>(true, &skeleton);
  // SetAnimationName has no loop setting in this test; the loop flag of the track is expected to
  // come from the skeleton component.
  skeleton->loop = true;
  setName->animationName = "drag";
  setName->SetAnimationname();
  EXPECT_EQ(Playing(skeleton), "drag");
  EXPECT_TRUE(skeleton->GetAnimationState().GetCurrent(0)->Loop());
  engine->RunSeconds(0.5);
  setName->SetAnimationname();  // the same name does not restart it
  // About 0.5 s have been played. A restart would read 0, and the margin of 0.1 s allows for frame
  // rounding.
  EXPECT_GT(skeleton->GetAnimationState().GetCurrent(0)->TrackTime(), 0.4f);

  GameObject* object = engine->CreateGameObject("Faded");
  object->SetActive(false);
  // The colour starts opaque with three different channels, so the final check shows that only
  // alpha changes, to 0.392, and that red, green and blue are kept.
  skeleton->GetSkeleton().SetColor({0.2f, 0.4f, 0.6f, 1});
  // The skeleton reference is set while the object is inactive, because the alpha is applied
  // without any further call or frame once the object is shown.
  object->AddComponent<SetSkeletonAlpha>()->skeleton = skeleton;
  object->SetActive(true);
  engine::Color color = skeleton->GetSkeleton().GetColor();
  EXPECT_EQ(color, (engine::Color{0.2f, 0.4f, 0.6f, 0.392f}));
}

}  // namespace
