/*
 * Checks how a camera converts between screen pixels and world points, and which camera
 * Camera::Main picks. The fixture sets a 540 by 960 screen and a tagged camera at (2, 1, -10), and
 * the expected numbers in the tests follow from those values. Screen points have their origin at
 * the bottom left, and their z is the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct CameraTest : ::testing::Test {
  test::TestEngine engine;
  Camera* camera = nullptr;

  CameraTest() {
    engine->SetScreenSize(540, 960);
    GameObject* object = engine->CreateGameObject("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition({2, 1, -10});
    camera = object->AddComponent<Camera>();
    // This is half the visible height, so the view reaches from y = -7 to y = 9 around the
    // camera's y of 1.
    camera->orthographicSize = 8;
  }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, ScreenPointsMapOntoTheViewedPlane) {
  // 960 pixels show 16 units: 60 pixels per unit; 540 pixels show 9 units.
  struct Case {
    Vector3 screen, world;
  } cases[] = {
      {{270, 480, 10}, {2, 1, 0}},     // centre, depth 10 from z = -10: the z = 0 plane
      {{0, 0, 10}, {-2.5f, -7, 0}},    // bottom-left corner
      {{540, 960, 10}, {6.5f, 9, 0}},  // top-right corner
      {{330, 420, 0}, {3, 0, -10}},    // depth 0: the camera's own plane
  };
  // Each pair is checked in both directions. For the bottom-left corner, x is 270 pixels left of
  // the centre: -270 / 60 = -4.5, plus the camera's 2 gives -2.5.
  for (const Case& c : cases) {
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
  }
  EXPECT_NEAR(camera->Aspect(), 0.5625f, 1e-6f);
}

TEST_F(CameraTest, RotatedCameraRoundTrips) {
  camera->GetTransform().SetRotation(30);
  for (Vector3 screen : {Vector3{10, 20, 10}, Vector3{500, 900, 10}, Vector3{270, 480, 10}}) {
    Vector3 world = camera->ScreenToWorldPoint(screen);
    ExpectNear(camera->WorldToScreenPoint(world), screen);
  }
  // Screen "up" now points up and to the left in the world.
  Vector3 above = camera->ScreenToWorldPoint({270, 540, 10});
  // The point is 60 pixels, one unit, above the centre; turned by 30 degrees it lands near (1.5,
  // 1.87).
  EXPECT_LT(above.x, 2);
  EXPECT_GT(above.y, 1);
}

TEST_F(CameraTest, TargetTextureSetsThePixelSpace) {
  camera->targetTexture = std::make_shared<RenderTexture>(100, 100);
  EXPECT_EQ(camera->PixelWidth(), 100);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1);
  // The corner of a square target lies 8 units right of and above the camera at (2, 1).
  ExpectNear(camera->ScreenToWorldPoint({100, 100, 10}), {10, 9, 0});
}

TEST_F(CameraTest, MainCameraPrefersTheTagAndSkipsHiddenCameras) {
  GameObject* other = engine->CreateGameObject("Other");
  Camera* untagged = other->AddComponent<Camera>();
  // The untagged camera comes first in the scene.
  other->SetParent(nullptr);
  EXPECT_EQ(Camera::Main(), camera);
  // The tag wins only while its camera is enabled; after that an untagged one will do.
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), untagged);
  other->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
