/*
 * Covers the components that show, hide, mirror or fade objects, and the manager that places
 * shared particle effects. Most tests trigger one change and then step the engine to see when it
 * lands, since callbacks, delayed switches and fades finish on later frames. Several stop game
 * time first, to show that the delay or fade runs on real time.
 */
#include <gtest/gtest.h>

#include "audio/LevelSound.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level_objects/EffectManager.h"
#include "level_objects/FollowScale.h"
#include "level_objects/LevelStage.h"
#include "level_objects/ObjectFader.h"
#include "level_objects/ShowHide.h"
#include "level_objects/ShowHideOnEnable.h"
#include "support/AudioClips.h"

namespace {

// Both lists contain a null entry, one at the front and one at the back, so every test here also
// checks that empty slots are skipped without stopping the rest of the list.
struct ShowHideTest : ::testing::Test {
  test::LevelStage stage;
  engine::GameObject* shown = stage.Object("Shown", false);
  engine::GameObject* hidden = stage.Object("Hidden");
  ShowHide* showHide = stage.Object("Switch")->AddComponent<ShowHide>();

  void SetUp() override {
    showHide->objShows = {nullptr, shown};
    showHide->objHides = {hidden, nullptr};
  }
};

// The objects switch inside the call, but the callback waits for the next frame. The three extra
// frames check that it is not repeated.
TEST_F(ShowHideTest, SwitchesAndCallsBackOnALaterFrame) {
  int calls = 0;
  showHide->ShowHideObjs([&] { ++calls; });
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(calls, 0);
  stage.engine->Frame();
  EXPECT_EQ(calls, 1);
  stage.engine->RunFrames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(ShowHideTest, TheCallbackIsDroppedWithTheLevel) {
  int calls = 0;
  showHide->ShowHideObjs([&] { ++calls; });
  // Switching off the level's object after the call is enough to drop the callback, although the
  // switch itself has already been made.
  stage.level->Owner().SetActive(false);
  stage.engine->RunFrames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(ShowHideTest, PlaysItsPoseSoundThroughTheLevelSpeaker) {
  stage.engine->CreateGameObject("Sound")->AddComponent<SoundManager>();
  engine::GameObject* speaker = stage.Object("LevelSound");
  auto* source = speaker->AddComponent<engine::AudioSource>();
  // The source must not start by itself, or IsPlaying() would say nothing about the switch.
  source->playOnCreate = false;
  speaker->AddComponent<LevelSound>();
  stage.engine->Frame();

  showHide->ShowHideObjs();
  EXPECT_FALSE(source->IsPlaying());  // no sound set: the switch alone
  showHide->poseSound = test::FlatClip(0.5f);
  showHide->ShowHideObjs();
  EXPECT_EQ(source->clip, showHide->poseSound);
  EXPECT_TRUE(source->IsPlaying());
}

// The first show lasts 0.5 s of the 0.75 s delay and is cancelled. The second is checked at 0.7 s
// and 0.8 s. A delay that carried on from the first show would be over after 0.25 s, so the check
// at 0.7 s also proves that it starts afresh.
TEST(ShowHideOnEnableTest, SwitchesAFixedRealTimeAfterEachShowUnlessHiddenFirst) {
  test::LevelStage stage;
  engine::GameObject* shown = stage.Object("Shown", false);
  engine::GameObject* owner = stage.Object("Owner", false);
  auto* onEnable = owner->AddComponent<ShowHideOnEnable>();
  onEnable->objShows = {shown};
  EXPECT_FLOAT_EQ(onEnable->delayTime, 0.75f);
  stage.engine->GetTime().SetTimeScale(0);

  owner->SetActive(true);
  stage.engine->RunSeconds(0.5);
  owner->SetActive(false);  // cancels the pending switch
  stage.engine->RunSeconds(1);
  EXPECT_FALSE(shown->ActiveSelf());

  owner->SetActive(true);
  stage.engine->RunSeconds(0.7);
  EXPECT_FALSE(shown->ActiveSelf());
  stage.engine->RunSeconds(0.1);
  EXPECT_TRUE(shown->ActiveSelf());
}

TEST(FollowScaleTest, MirrorsOnEachShowOnlyWhenTheFollowedObjectIsMirrored) {
  struct Case {
    float followed;
    int shows;
    float expected;
  };
  // A negative x scale on the followed object flips the follower's own x at each show: one show
  // turns 1 into -1 and a second turns it back to 1. Scales of 0 and 2 leave it alone, and y keeps
  // its 3 throughout.
  for (Case c : {Case{-1, 1, -1}, Case{0, 1, 1}, Case{2, 1, 1}, Case{-1, 2, 1}}) {
    test::LevelStage stage;
    engine::GameObject* followed = stage.Object("Followed");
    followed->GetTransform().SetLocalScale({c.followed, 1, 1});
    engine::GameObject* follower = stage.Object("Follower", false);
    follower->GetTransform().SetLocalScale({1, 3, 1});
    follower->AddComponent<FollowScale>()->followScaleObj = &followed->GetTransform();
    for (int i = 0; i < c.shows; ++i) {
      follower->SetActive(true);
      follower->SetActive(false);
    }
    EXPECT_EQ(follower->GetTransform().LocalScale(), (engine::Vector3{c.expected, 3, 1}))
        << c.followed << " shown " << c.shows;
  }
}

struct FaderTest : ::testing::Test {
  test::LevelStage stage;
  engine::SpriteRenderer* sprite = stage.Object("Sprite")->AddComponent<engine::SpriteRenderer>();
  engine::SkeletonAnimation* skeleton =
      stage.Object("Skeleton")->AddComponent<engine::SkeletonAnimation>();
  ObjectFader* fader = stage.Object("Fader")->AddComponent<ObjectFader>();

  void SetUp() override {
    fader->enableFade = true;
    fader->spriteRenderers = {sprite, nullptr};
    fader->skeletonAnimations = {skeleton};
    // The starting colours differ on purpose. After a fade-in the sprite keeps its red and green
    // and changes only its alpha, while the red skeleton ends up plain white.
    sprite->color = {1, 0.5f, 0.5f, 0.2f};
    skeleton->GetSkeleton().SetColor({1, 0, 0, 1});
  }
};

TEST_F(FaderTest, FadesInOnRealTimeAndOnlyOnce) {
  stage.engine->GetTime().SetTimeScale(0);
  fader->FadeIn(0.5f);
  // No frame has run since the call, so the skeleton's alpha drops to 0 at once and climbs from
  // there.
  EXPECT_FLOAT_EQ(skeleton->GetSkeleton().GetColor().a, 0);
  stage.engine->RunSeconds(0.6);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
  EXPECT_FLOAT_EQ(sprite->color.r, 1);
  EXPECT_FLOAT_EQ(sprite->color.g, 0.5f);
  engine::Color white{1, 1, 1, 1};
  EXPECT_EQ(skeleton->GetSkeleton().GetColor(), white);

  // The fader has already done its one fade, so this call changes nothing and both alphas stay at
  // 1.
  fader->FadeOut(0.5f);
  stage.engine->RunSeconds(0.6);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
  EXPECT_EQ(skeleton->GetSkeleton().GetColor(), white);
}

TEST_F(FaderTest, DisabledFadingLeavesEverythingAndTheLatch) {
  fader->enableFade = false;
  fader->FadeOut(0.1f);
  stage.engine->RunSeconds(0.2);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);
  // A call made while fading is disabled must not use up the single fade, or the FadeOut() after
  // re-enabling would be ignored.
  EXPECT_FALSE(fader->IsFaded());
  fader->enableFade = true;
  fader->FadeOut(0.1f);
  stage.engine->RunSeconds(0.2);
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  EXPECT_FLOAT_EQ(skeleton->GetSkeleton().GetColor().a, 0);
  EXPECT_TRUE(fader->IsFaded());
}

TEST(EffectManagerTest, MovesTheSharedEffectAndReplaysIt) {
  test::LevelStage stage;
  engine::GameObject* hit = stage.Object("Hit");
  auto* sparks =
      stage.engine->CreateGameObject("Sparks", hit)->AddComponent<engine::ParticleSystem>();
  engine::GameObject* boom = stage.Object("Boom");
  auto* effects = stage.Object("Effects")->AddComponent<EffectManager>();
  effects->hitParent = &hit->GetTransform();
  // The sparks are a child of the hit parent, so moving the parent carries them along; the last
  // check reads their own position to confirm it.
  effects->hitFXs = {sparks};
  effects->boomParent = &boom->GetTransform();
  stage.engine->Frame();
  // This is an assertion rather than an expectation because the lines below dereference the
  // instance.
  ASSERT_EQ(EffectManager::instance, effects);

  EffectManager::instance->PlayHitFX({3, -2});
  EXPECT_EQ(hit->GetTransform().Position(), (engine::Vector3{3, -2, 0}));
  EXPECT_TRUE(sparks->IsPlaying());
  EffectManager::instance->PlayBoomFX({1, 1});  // an empty list only moves its parent
  EXPECT_EQ(boom->GetTransform().Position(), (engine::Vector3{1, 1, 0}));
  EffectManager::instance->PlayHitFX({0, 5});
  EXPECT_EQ(sparks->GetTransform().Position(), (engine::Vector3{0, 5, 0}));
}

}  // namespace
