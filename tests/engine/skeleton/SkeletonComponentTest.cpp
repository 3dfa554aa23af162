/*
 * Checks the two skeleton components inside a running engine: how they take their time from it,
 * how names and fields select what plays, and what geometry they hand out for drawing. Most tests
 * build a component over the shared test data and either run frames or move the animation state
 * directly. The last one goes the way of a template instead, filling a component field by field
 * before its object joins the engine. Frames last 1/60 s, so 30 of them make 0.5 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TestSkeleton.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct SkeletonComponentFixture : ::testing::Test {
  test::TestEngine engine;
  std::shared_ptr<SkeletonData> data = test::TestSkeletonData();

  template <class T = SkeletonAnimation>
  T* Make(const char* animation, bool loop) {
    T* anim = engine->CreateGameObject("anim")->AddComponent<T>();
    anim->startingAnimation = animation;
    anim->loop = loop;
    anim->SetSkeletonData(data);
    return anim;
  }
  // Needs an entry on track 0; with nothing playing GetCurrent gives null.
  float TrackTime(SkeletonComponent* anim) {
    return anim->GetAnimationState().GetCurrent(0)->TrackTime();
  }
};

TEST_F(SkeletonComponentFixture, AdvancesOnGameTimeAndByHandWhileTimeIsFrozen) {
  SkeletonAnimation* anim = Make("loop-a", true);
  engine->RunFrames(30);
  EXPECT_NEAR(TrackTime(anim), 0.5f, 1e-4);
  EXPECT_NEAR(anim->GetSkeleton().FindBone("head")->rotation, 5, 1e-3) << "posed every frame";

  engine->GetTime().SetTimeScale(0);
  engine->RunFrames(30);
  EXPECT_NEAR(TrackTime(anim), 0.5f, 1e-4) << "game time stands still";
  for (int i = 0; i < 30; ++i) {
    engine->Frame();
    // With a time scale of zero the frame itself adds nothing, so this call alone moves the track:
    // 0.5 + 30/60 = 1.0.
    anim->Update(engine->GetTime().UnscaledDeltaTime());
  }
  EXPECT_NEAR(TrackTime(anim), 1.0f, 1e-4) << "the frozen-time path advances once per frame";

  engine->GetTime().SetTimeScale(0.5f);
  // The two scales multiply to 1, so 30 frames add a plain 0.5 s.
  anim->timeScale = 2;
  engine->RunFrames(30);
  EXPECT_NEAR(TrackTime(anim), 1.5f, 1e-4);
}

TEST_F(SkeletonComponentFixture, UnscaledTimeKeepsPlayingWhileTimeIsFrozen) {
  SkeletonGraphic* graphic = Make<SkeletonGraphic>("loop-a", true);
  // The track then follows the unscaled clock and needs no Update by hand.
  graphic->unscaledTime = true;
  engine->GetTime().SetTimeScale(0);
  engine->RunFrames(30);
  EXPECT_NEAR(TrackTime(graphic), 0.5f, 1e-4);
}

TEST_F(SkeletonComponentFixture, SettingTheAnimationNameThatPlaysChangesNothing) {
  SkeletonAnimation* anim = Make("loop-a", true);
  anim->GetAnimationState().Update(0.3f);
  // A restart would put the track time back to 0.
  anim->SetAnimationName("loop-a");
  EXPECT_NEAR(TrackTime(anim), 0.3f, 1e-5);
  // Must come before the name is set: the flag is taken over when the new entry is made.
  anim->loop = false;
  anim->SetAnimationName("nod");
  EXPECT_EQ(anim->AnimationName(), "nod");
  EXPECT_FALSE(anim->GetAnimationState().GetCurrent(0)->Loop()) << "the component's loop flag";
  // An empty name stops what plays.
  anim->SetAnimationName("");
  EXPECT_EQ(anim->AnimationName(), "");
}

TEST_F(SkeletonComponentFixture, DrawablesAreInDrawOrderWithCombinedColoursInTheObjectsSpace) {
  SkeletonAnimation* anim = Make("", false);
  anim->Owner().GetTransform().SetPosition({2, 3, 0});
  anim->Owner().GetTransform().SetLocalScale({2, 2, 1});
  Skeleton& skeleton = anim->GetSkeleton();
  skeleton.SetSkin("skin-1");
  skeleton.SetSlotsToSetupPose();
  skeleton.SetAttachment("hat", "crown");
  skeleton.SetColor({1, 1, 1, 0.5f});

  SkeletonDrawList list = anim->Drawables();
  ASSERT_EQ(list.drawables.size(), 3u);
  const char* slots[] = {"face", "eye", "hat"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.drawables[i].slot, skeleton.FindSlotIndex(slots[i]));
  EXPECT_EQ(list.drawables[0].color, (Color{1, 0.8f, 0.6f, 0.5f})) << "attachment x skeleton";
  EXPECT_EQ(list.drawables[1].color, (Color{1, 0, 0, 0.5f})) << "slot x skeleton";

  const SkeletonDrawable& crown = list.drawables[2];
  EXPECT_EQ(crown.sprite, "Hats/crown");
  ASSERT_EQ(crown.vertexCount, 4u);
  // The crown's bone sits 1.5 above the root: world centre (2, 3 + 2 * 1.5), size 2 x 1.
  Vector2 corner = list.positions[crown.firstVertex];
  // The corner is the centre less half the size: 2 - 1 = 1 across and 6 - 0.5 = 5.5 up. It is the
  // lower left one, and its uv of (0, 1) shows that v grows downwards.
  EXPECT_NEAR(corner.x, 1, 1e-5);
  EXPECT_NEAR(corner.y, 5.5f, 1e-5);
  EXPECT_EQ(list.uvs[crown.firstVertex], (Vector2{0, 1}));
  for (uint32_t i = 0; i < crown.indexCount; ++i) {
    // Indices count from the start of the list's shared vertices, not from the drawable's own
    // first vertex.
    uint32_t index = list.indices[crown.firstIndex + i];
    EXPECT_GE(index, crown.firstVertex);
    EXPECT_LT(index, crown.firstVertex + crown.vertexCount);
  }

  skeleton.FindSlot("eye")->color.a = 0;
  EXPECT_EQ(anim->Drawables().drawables.size(), 2u) << "invisible slots are left out";
}

TEST_F(SkeletonComponentFixture, GraphicDrawsInCanvasUnits) {
  SkeletonGraphic* graphic = Make<SkeletonGraphic>("", false);
  graphic->GetSkeleton().SetAttachment("hat", "crown");
  SkeletonDrawList list = graphic->Drawables();
  // The hat is last in draw order, so back() is the crown.
  Vector2 corner = list.positions[list.drawables.back().firstVertex];
  // One skeleton unit is 100 canvas units: the crown's corner lies at (-0.5, 1.5 - 0.25), which
  // gives (-50, 125).
  EXPECT_NEAR(corner.x, -50, 1e-3);
  EXPECT_NEAR(corner.y, 125, 1e-3);
}

TEST_F(SkeletonComponentFixture, TemplateFieldsConfigureTheComponentWhenItGoesLive) {
  const ComponentType* type = ComponentRegistry::Get().Find("SkeletonAnimation");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(ComponentRegistry::Get().Find("SkeletonGraphic"), nullptr);
  auto component = type->Create();
  LoadContext context;
  // The skeletonData field holds an asset name, which is looked up through these resources.
  context.resources = &engine->GetResources();
  nlohmann::json fields = {{"skeletonData", "Skeletons/Avatar"},
                           {"initialSkinName", "skin-2"},
                           {"startingAnimation", "be-idle"},
                           {"loop", true},
                           {"timeScale", 0.5},
                           {"color", "#ffffff80"}};
  // A json object iterates in key order, not as written above, so startingAnimation is read after
  // skeletonData. The result must not depend on the order in which the fields arrive.
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    field->read(*component, value, context);
  }
  auto object = std::make_unique<GameObject>("Avatar");
  auto* anim = static_cast<SkeletonAnimation*>(object->AddComponent(std::move(component)));
  // The component is complete before its object enters the engine. The raw pointer stays valid
  // because only ownership of the object moves.
  engine->Adopt(std::move(object));

  EXPECT_EQ(anim->GetSkeleton().GetSkin()->Name(), "skin-2");
  EXPECT_EQ(anim->AnimationName(), "be-idle");
  EXPECT_TRUE(anim->GetAnimationState().GetCurrent(0)->Loop());
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_NEAR(anim->GetSkeleton().GetColor().a, 128 / 255.0f, 1e-6);
  engine->RunFrames(60);
  EXPECT_NEAR(TrackTime(anim), 0.5f, 1e-3);
}

}  // namespace
