/*
 * Checks small interface helpers on objects built by hand, without loading a scene: the button
 * animation, camera fitting and movement, the frame rate display, list scrolling and the inverted
 * mask. Each fixture wires the fields a component needs, then the test steps frames of known
 * length and compares the results with values worked out from sizes and times. The button and
 * frame rate tests count frames, so they rely on the engine's default step of 1/60 s.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiMaterial.h"
#include "support/AudioClips.h"
#include "support/TestEngine.h"
#include "ui/BaseButton.h"
#include "ui/CameraViewportHandle.h"
#include "ui/CutOutMask.h"
#include "ui/FPS.h"
#include "ui/ScrollRectExtension.h"

namespace {

using engine::Vector3;

struct BaseButtonTest : ::testing::Test {
  test::TestEngine engine;
  engine::AudioSource* effects = nullptr;
  BaseButton* button = nullptr;
  int raised = 0;

  void SetUp() override {
    engine::GameObject* sound = engine->CreateGameObject("SoundManager");
    effects = engine->CreateGameObject("Effects", sound)->AddComponent<engine::AudioSource>();
    // The source must stay silent until a click, because IsPlaying is the test's sign that the
    // button made a sound.
    effects->playOnCreate = false;
    SoundManager* manager = sound->AddComponent<SoundManager>();
    manager->audioSource = effects;
    manager->mainButton = test::FlatClip(1);
    button = engine->CreateGameObject("Button")->AddComponent<BaseButton>();
    button->completedAnimCallback.AddListener([this] { ++raised; });
  }
  Vector3 Scale() { return button->GetTransform().LocalScale(); }
};

TEST_F(BaseButtonTest, GrowsShrinksThenRaisesItsEventOnceAndDropsClicksMeanwhile) {
  for (bool isSound : {true, false}) {
    SCOPED_TRACE(isSound ? "with sound" : "silent");
    // Ends the clip left from the round with sound; otherwise the silent round would still find
    // the source playing.
    effects->Stop();
    raised = 0;
    button->isSound = isSound;
    button->ButtonClick();
    EXPECT_EQ(effects->IsPlaying(), isSound);
    engine->RunFrames(2);   // 0.033 s
    button->ButtonClick();  // dropped, not queued
    engine->RunFrames(1);   // 0.05 s
    // Halfway through the 0.1 s animation the button is at its largest. The grown scale has z at
    // 0, and the return to rest has to bring z back to 1.
    Vector3 pressed = Scale();
    EXPECT_NEAR(pressed.x, 1.1f, 1e-5);
    EXPECT_NEAR(pressed.y, 1.1f, 1e-5);
    EXPECT_EQ(pressed.z, 0);
    engine->RunFrames(2);
    EXPECT_EQ(raised, 0) << "not before the button is back at rest";
    engine->RunFrames(1);  // 0.1 s
    EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(raised, 1);
    // Long enough for a second full animation, so a click that had been queued instead of dropped
    // would raise the event again here.
    engine->RunSeconds(0.2);
    EXPECT_EQ(raised, 1);
  }
}

struct CameraViewportTest : ::testing::Test {
  test::TestEngine engine;
  CameraViewportHandle* handle = nullptr;
  engine::Camera* camera = nullptr;

  void Make(int width, int height) {
    engine->SetScreenSize(width, height);
    engine::GameObject* rig = engine->CreateGameObject("CameraRig");
    camera = engine->CreateGameObject("Main Camera", rig)->AddComponent<engine::Camera>();
    camera->orthographicSize = 10;
    // The handle is built outside the engine so that mainCamera is already set when Adopt brings
    // it in and its first frame runs.
    auto owned = std::make_unique<engine::GameObject>("Handle");
    handle = owned->AddComponent<CameraViewportHandle>();
    handle->mainCamera = camera;
    engine->Adopt(std::move(owned), rig);
    engine->Frame();
  }
};

TEST_F(CameraViewportTest, NarrowScreensSeeTheWidthOfAOneToTwoScreen) {
  struct Case {
    int width, height;
    float size;
  };
  // 720x1600 has an aspect of 0.45, which is 0.9 of the 0.5 of a one to two screen, so the size
  // grows from 10 to 10 / 0.9, about 11.11. 1080x1920 is wider and 1080x2160 lies exactly on the
  // limit, so both keep 10.
  for (Case c : {Case{720, 1600, 10 / 0.9f}, Case{1080, 1920, 10}, Case{1080, 2160, 10}}) {
    Make(c.width, c.height);
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4) << c.width << "x" << c.height;
    // Each case adds another handle to the same engine, so the instance has to follow the newest
    // one.
    EXPECT_EQ(CameraViewportHandle::instance.get(), handle);
  }
}

TEST_F(CameraViewportTest, ZoomsInHalfASecondMovesInOneAndResetsAtOnce) {
  Make(1080, 1920);
  handle->ZoomAndMove({4, 2, 0});
  // Just past half a second the zoom from 10 to 8 is complete while the move is still between its
  // ends. At 1.04 s the move has ended too, with z at -10 although the target gave 0.
  engine->RunSeconds(0.52);
  EXPECT_NEAR(camera->orthographicSize, 8, 1e-4);
  Vector3 halfway = handle->GetTransform().Position();
  EXPECT_GT(halfway.x, 0.5f);
  EXPECT_LT(halfway.x, 3.9f);
  engine->RunSeconds(0.52);
  EXPECT_EQ(handle->GetTransform().Position(), (Vector3{4, 2, -10}));

  // The size is compared before a frame runs, so the reset cannot be animated. Two frames later
  // the position must still be the one asked for.
  handle->ResetToOriginal({-1, 3, 0});
  EXPECT_EQ(camera->orthographicSize, 10);
  engine->Frame();
  engine->Frame();
  EXPECT_EQ(handle->GetTransform().Position(), (Vector3{-1, 3, -10}));
}

TEST(FpsTest, ShowsTheRateOfEachHalfSecondColouredFromRedToGreen) {
  test::TestEngine engine;
  engine::GameObject* object = engine->CreateGameObject("FPS");
  auto* fpsText = engine->CreateGameObject("Fps", object)->AddComponent<engine::Text>();
  auto* deltaText = engine->CreateGameObject("Delta", object)->AddComponent<engine::Text>();
  FPS* fps = object->AddComponent<FPS>();
  fps->fpsText = fpsText;
  fps->deltaTimeText = deltaText;
  // Frames that never end exactly on a period's end; the first period also counts the frame
  // that starts it, so the rate is read from the second one on.
  engine->Frame(0.004);
  engine->RunSeconds(1.01);
  EXPECT_EQ(fpsText->text, "60");
  EXPECT_EQ(fpsText->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(deltaText->text, "DeltaTime = 0.016666668\nFixedDeltaTime = 0.02");

  engine->Frame(0.004);
  // These 31 frames last about 1.03 s, which leaves room for a period made of slow frames alone:
  // 15 frames in 0.5 s give 30.
  for (int i = 0; i < 31; ++i) engine->Frame(1.0 / 30);  // 15 frames a period
  EXPECT_EQ(fpsText->text, "30");
  // The colour follows the rate as a share of 60: 30 gives half green and half red, 60 gives full
  // green, and 90 is held at full green.
  EXPECT_EQ(fpsText->color, (engine::Color{0.5f, 0.5f, 0, 1}));
  EXPECT_EQ(FPS::GetColorByFPS(90), (engine::Color{0, 1, 0, 1}));
}

// A 400x400 view over a 400x1200 list anchored to its top, with six 200-high items.
struct CenterOnItemTest : ::testing::Test {
  // Members are initialized in the order they are declared, so engine, ui, list and the two
  // pointers taken from list must keep this order.
  test::TestEngine engine;
  test::UiScene ui{*engine};
  test::ScrollViewScene list{ui};
  engine::RectTransform* content = list.content;
  engine::ScrollRect* scroll = list.scroll;
  std::vector<engine::RectTransform*> items;

  void SetUp() override {
    // Item i has its centre 200 * i + 100 below the top of the content, so item 0 sits at -100 and
    // item 5 at -1100, filling the 1200 exactly.
    for (int i = 0; i < 6; ++i)
      items.push_back(ui.Add("Item", &content->Owner(), {400, 200}, {0, -200.0f * i - 100},
                             {0.5f, 1}, {0.5f, 1}));
    scroll->SetNormalizedPosition({0, 1});
    engine->Frame();
  }
  // Corners 0 and 2 lie diagonally opposite, so the mean of their heights is the item's centre.
  float ItemCentreOnScreen(int i) {
    auto corners = items[i]->ScreenCorners();
    return (corners[0].y + corners[2].y) / 2;
  }
};

TEST_F(CenterOnItemTest, CentresTheItemAndClampsAtTheEnds) {
  // Item 2 is centred 500 below the top and the view's centre is 200 below it, so the content
  // moves by 300 of the 800 it can scroll: 1 - 300 / 800 = 0.625.
  ScrollRectExtension::CenterOnItem(*scroll, *items[2]);
  EXPECT_NEAR(ItemCentreOnScreen(2), 960, 0.05f) << "under the view's centre";
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.625f, 1e-4);

  ScrollRectExtension::CenterOnItem(*scroll, *items[0]);
  EXPECT_EQ(scroll->NormalizedPosition().y, 1) << "clamped: the top item cannot be centred";
  // Centring item 0 needs a move of 100 - 200 = -100, which gives 1 + 100 / 800 = 1.125. Without
  // the limit on movement that value is kept, where the check before got 1.
  scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
  ScrollRectExtension::CenterOnItem(*scroll, *items[0]);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1.125f, 1e-4);
}

TEST_F(CenterOnItemTest, ContentNoLargerThanTheViewStaysWhereItIs) {
  // Content and view are now both 400 high, so the scroll range is 0 and no fraction of it could
  // centre an item. The position must be left alone.
  content->SetSizeDelta({0, 400});
  scroll->horizontal = true;  // content as wide as the view too
  engine::Vector2 before = scroll->NormalizedPosition();
  ScrollRectExtension::CenterOnItem(*scroll, *items[1]);
  engine::Vector2 after = scroll->NormalizedPosition();
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
}

TEST(CutOutMaskTest, RendersWithAFreshMaterialThatInvertsTheStencilTest) {
  test::TestEngine engine;
  auto* image = engine->CreateGameObject("Hole")->AddComponent<engine::UiImage>();
  auto* cutOut = engine->CreateGameObject("CutOut")->AddComponent<CutOutMask>();
  auto material = cutOut->MaterialForRendering();
  EXPECT_EQ(material->GetInt(engine::UiMaterial::kStencilComp), 6);
  EXPECT_EQ(material->StencilComparison(), engine::CompareFunction::NotEqual);
  EXPECT_NE(cutOut->MaterialForRendering(), material) << "a new copy each time";
  // The ordinary image is asked after the cut-out has made its materials, so a change leaking into
  // a shared material would show here.
  EXPECT_EQ(image->MaterialForRendering()->StencilComparison(), engine::CompareFunction::Equal)
      << "the usual material is left as it was";
  EXPECT_NE(engine::ComponentRegistry::Get().Find("CutOutMask"), nullptr);
}

}  // namespace
