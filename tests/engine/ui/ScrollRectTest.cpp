#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

// A 400x400 viewport in the middle of the screen over a 400x1200 list anchored to its top.
struct ScrollView : ::testing::Test {
  test::TestEngine engine;
  test::UiScene ui{*engine};
  test::ScrollViewScene list{ui};
  engine::UiImage* view = list.view;
  engine::RectTransform* content = list.content;
  engine::ScrollRect* scroll = list.scroll;
  static constexpr Vector2 kCentre{540, 960};

  void SetUp() override {
    view->Owner().AddComponent<engine::Mask>();
  }
  // A drag of dy pixels in four moves, a frame each.
  void Drag(float dy) {
    ui.Press(kCentre);
    engine->Frame();
    for (int i = 1; i <= 4; ++i) {
      ui.Move(kCentre + Vector2{0, dy * i / 4});
      engine->Frame();
    }
    ui.Release(kCentre + Vector2{0, dy});
    engine->Frame();
  }
  float Y() { return scroll->NormalizedPosition().y; }
};

TEST_F(ScrollView, DraggingMovesTheContentAndClampsAtBothEnds) {
  engine->Frame();
  EXPECT_FLOAT_EQ(Y(), 1);  // the top of the list shows
  Drag(300);
  EXPECT_NEAR(Y(), 1 - 300.0f / 800, 1e-4f);
  Drag(-500);  // past the top
  EXPECT_NEAR(Y(), 1, 1e-4f);
  Drag(2000);  // past the bottom
  EXPECT_NEAR(Y(), 0, 1e-4f);
  EXPECT_NEAR(content->ScreenCorners()[0].y, 760, 0.01f);  // list bottom on the viewport bottom
}

TEST_F(ScrollView, NormalisedPositionMovesTheContentWithinItsRange) {
  engine->Frame();
  scroll->SetNormalizedPosition({0, 0.25f});
  EXPECT_NEAR(Y(), 0.25f, 1e-4f);
  EXPECT_NEAR(content->ScreenCorners()[2].y, 1160 + 600, 0.01f);
  scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
  scroll->SetNormalizedPosition({0, 1.5f});
  engine->Frame();
  EXPECT_NEAR(Y(), 1.5f, 1e-4f);  // unrestricted content may leave the viewport
}

TEST_F(ScrollView, AFlickGlidesOnInRealTimeAndStopsAtTheEnd) {
  scroll->inertia = true;
  engine->GetTime().SetTimeScale(0);  // the level freezes time while the list is open
  engine->Frame();
  Drag(200);
  float released = Y();
  engine->RunFrames(10);
  EXPECT_LT(Y(), released - 0.01f);
  engine->RunSeconds(5);
  EXPECT_GE(Y(), 0);
  EXPECT_EQ(scroll->Velocity(), Vector2{});
}

TEST_F(ScrollView, DraggingFromAButtonInTheListDoesNotClickIt) {
  // The first cell, 250 high at the top of the list, under the viewport's centre.
  auto* cell =
      ui.Add("Cell", &content->Owner(), {400, 250}, {0, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
  cell->Owner().AddComponent<engine::UiImage>();
  auto* button = cell->Owner().AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  engine->Frame();
  ui.Tap(kCentre + Vector2{0, 100});
  EXPECT_EQ(clicks, 1);
  Drag(100);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(Y(), 1);
}

}  // namespace
