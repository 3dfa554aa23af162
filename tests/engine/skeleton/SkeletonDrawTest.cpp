/*
 * Checks that a skeleton's shapes reach a draw list intact by two routes: SkeletonAnimation
 * submits them directly in world units, and SkeletonGraphic builds a canvas mesh that the UiSystem
 * overlay then places on screen. Make puts either component on a new object over the same shared
 * data, dressed in skin-1, so a test starts with a face, an eye and an empty hat slot. Expected
 * positions come from the skeleton's own drawables, not from fixed numbers.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TestSkeleton.h"
#include "engine/ui/UiFixture.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// The test skeleton with a face and an eye (flat shapes) and a crown (a sprite).
struct SkeletonDrawTest : ::testing::Test {
  test::TestEngine engine;
  std::shared_ptr<SkeletonData> data = test::TestSkeletonData();

  template <class T>
  T* Make(GameObject* parent = nullptr) {
    T* skeleton = engine->CreateGameObject("Skeleton", parent)->template AddComponent<T>();
    skeleton->SetSkeletonData(data);
    skeleton->GetSkeleton().SetSkin("skin-1");
    skeleton->GetSkeleton().SetSlotsToSetupPose();
    return skeleton;
  }
};

TEST_F(SkeletonDrawTest, TheWorldSkeletonSubmitsItsShapesInWorldUnits) {
  auto* anim = Make<SkeletonAnimation>();
  anim->GetTransform().SetPosition({2, 3, 0});
  SkeletonDrawList expected = anim->Drawables();
  // The face and the eye; the hat slot has no setup attachment and so adds nothing.
  ASSERT_EQ(expected.drawables.size(), 2u);

  DrawList list;
  list.SetTransform({});  // world units as pixels, y not flipped
  anim->Submit(list);
  ASSERT_EQ(list.Vertices().size(), expected.positions.size());
  EXPECT_EQ(list.TriangleCount(), expected.indices.size() / 3);
  for (size_t i = 0; i < expected.positions.size(); ++i) {
    EXPECT_FLOAT_EQ(list.Vertices()[i].x, expected.positions[i].x);
    EXPECT_FLOAT_EQ(list.Vertices()[i].y, expected.positions[i].y);
  }
  ASSERT_EQ(list.Batches().size(), 1u) << "flat shapes join one batch";
  EXPECT_EQ(list.Batches()[0].texture, nullptr);

  // A sprite attachment whose sprite does not exist is left out, and reported once.
  anim->GetSkeleton().SetAttachment("hat", "crown");
  list.Clear();
  anim->Submit(list);
  anim->Submit(list);
  // Two submissions of the face and eye alone: the crown adds no vertices, and its missing sprite
  // does not stop the other slots from being drawn.
  EXPECT_EQ(list.Vertices().size(), 2 * expected.positions.size());
  EXPECT_EQ(engine.CountLogged("Resource not found: Hats/crown"), 1);
}

TEST_F(SkeletonDrawTest, TheCanvasDrawsAGraphicInCanvasUnitsAtItsPlace) {
  test::UiScene ui(*engine);
  RectTransform* holder = ui.Add("Holder", nullptr, {200, 200}, {100, -50});
  auto* graphic = Make<SkeletonGraphic>(&holder->Owner());
  graphic->raycastTarget = false;
  UiMesh mesh;
  graphic->BuildMesh({}, mesh);
  SkeletonDrawList own;
  // The expected mesh is the same pose scaled by 100 with no offset or rotation, so the head bone,
  // 1 unit up, lands 100 canvas units up.
  AppendDrawables(graphic->GetSkeleton(), AffineFromTRS({}, 0, {100, 100}), own);
  ASSERT_EQ(mesh.vertices.size(), own.positions.size());
  for (size_t i = 0; i < own.positions.size(); ++i)
    EXPECT_EQ(mesh.vertices[i].position, own.positions[i]) << "100 canvas units per unit";

  // Through the canvas: the screen is 1080x1920 at scale 1; the holder sits at (640, 910).
  DrawList screen;
  engine->Service<UiSystem>().DrawOverlay(screen);
  // The holder has no graphic of its own, so the overlay's vertices are the skeleton's alone and
  // can be matched index by index.
  ASSERT_EQ(screen.Vertices().size(), own.positions.size());
  EXPECT_NEAR(screen.Vertices()[0].x, 640 + own.positions[0].x, 1e-3);
  EXPECT_NEAR(screen.Vertices()[0].y, 910 + own.positions[0].y, 1e-3);
}

}  // namespace
