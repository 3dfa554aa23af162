/*
 * Checks where anchored rectangles land on screen, and how the canvas scale is derived from the
 * screen size. Each layout test adds rectangles, resizes the screen, lays the canvas out and
 * compares screen corners with values worked out by hand. The scaler is also tested alone, without
 * an engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiFixture.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

::testing::AssertionResult Near(Vector2 actual, Vector2 expected) {
  if (std::fabs(actual.x - expected.x) < 0.01f && std::fabs(actual.y - expected.y) < 0.01f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), want ("
                                       << expected.x << ", " << expected.y << ")";
}

struct UiLayout : ::testing::Test {
  test::TestEngine engine;
  test::UiScene ui{*engine};

  // Lays the canvas out directly, so the corners can be read without running a frame.
  void Resize(int width, int height) {
    engine->SetScreenSize(width, height);
    ui.canvas->Layout();
  }
  static Vector2 ScreenMin(engine::RectTransform* rect) { return rect->ScreenCorners()[0]; }
  static Vector2 ScreenMax(engine::RectTransform* rect) { return rect->ScreenCorners()[2]; }
};

TEST_F(UiLayout, AnchorsAndPivotsFollowTheScreen) {
  // A badge in the top-right corner, a bar stretched along the bottom, a dot centred in the badge.
  auto* badge = ui.Add("Badge", nullptr, {200, 100}, {-20, -30}, {1, 1}, {1, 1}, {1, 1});
  // Between separated anchors the width is added to the anchored span: 1080 - 40 = 1040, centred,
  // so the bar runs from 20 to 1060.
  auto* bar = ui.Add("Bar", nullptr, {-40, 100}, {0, 0}, {0, 0}, {1, 0}, {0.5f, 0});
  auto* dot = ui.Add("Dot", &badge->Owner(), {10, 10}, {0, 0});
  Resize(1080, 1920);
  EXPECT_TRUE(Near(ScreenMin(badge), {860, 1790}));
  EXPECT_TRUE(Near(ScreenMax(badge), {1060, 1890}));
  EXPECT_TRUE(Near(ScreenMin(bar), {20, 0}));
  EXPECT_TRUE(Near(ScreenMax(bar), {1060, 100}));
  EXPECT_TRUE(Near(ScreenMin(dot), {955, 1835}));

  Resize(540, 960);  // half size: the canvas keeps 1080 units across at scale 0.5
  EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 0.5f);
  EXPECT_TRUE(Near(ScreenMin(badge), {430, 895}));
  EXPECT_TRUE(Near(ScreenMax(badge), {530, 945}));
  EXPECT_TRUE(Near(ScreenMax(bar), {530, 50}));
  EXPECT_TRUE(Near(ScreenMin(dot), {477.5f, 917.5f}));
  EXPECT_TRUE(Near(badge->AnchoredPosition(), {-20, -30}));

  ui.scaler->matchWidthOrHeight = 1;
  Resize(1440, 1920);  // wider at the same height: scale 1, the stretched bar grows
  EXPECT_TRUE(Near(ScreenMax(badge), {1420, 1890}));
  EXPECT_TRUE(Near(ScreenMin(bar), {20, 0}));
  EXPECT_TRUE(Near(ScreenMax(bar), {1420, 100}));
}

TEST_F(UiLayout, TheTransformHoldsTheOffsetThroughResizes) {
  auto* badge = ui.Add("Badge", nullptr, {200, 100}, {-20, -30}, {1, 1}, {1, 1}, {1, 1});
  Resize(1080, 1920);
  // A tween moves the transform, not the rect: the anchored position reads it back.
  engine::Transform& t = badge->GetTransform();
  // The offset goes from -20 to -70, and the later resize must keep it: the right edge becomes
  // 1440 - 70 = 1370.
  t.SetLocalPosition(t.LocalPosition() + engine::Vector3{-50, 0, 0});
  EXPECT_TRUE(Near(badge->AnchoredPosition(), {-70, -30}));
  ui.scaler->matchWidthOrHeight = 1;
  Resize(1440, 1920);
  EXPECT_TRUE(Near(ScreenMax(badge), {1370, 1890}));
  // The pivot is at the top, so the extra height grows downwards: 1890 - 300 = 1590.
  badge->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 300);
  EXPECT_TRUE(Near(ScreenMin(badge), {1170, 1590}));
}

struct ScaleCase {
  Vector2 screen;
  float match;
  float scale;
};

TEST(CanvasScaler, MatchesWidthHeightOrBetweenInLogSpace) {
  const ScaleCase cases[] = {
      {{540, 960}, 0, 0.5f},    {{540, 960}, 1, 0.5f},  {{1080, 2400}, 0, 1},
      {{1080, 2400}, 1, 1.25f}, {{2160, 960}, 0.5f, 1}, {{720, 1600}, 0, 0.6666667f},
  };
  engine::CanvasScaler scaler;
  for (const ScaleCase& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

}  // namespace
