#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Rgba8;

// Draws everywhere except where the masks above it draw.
struct CutOut : engine::UiImage {
  std::shared_ptr<engine::UiMaterial> MaterialForRendering() const override {
    auto copy = std::make_shared<engine::UiMaterial>(*UiImage::MaterialForRendering());
    copy->SetInt(engine::UiMaterial::kStencilComp,
                 static_cast<int>(engine::CompareFunction::NotEqual));
    return copy;
  }
};

struct UiDrawing : test::RenderFixture {
  // Pixel at a screen point, y up.
  static Rgba8 At(const engine::Image& image, int x, int y) {
    return image.At(x, image.Height() - 1 - y);
  }
};

TEST_F(UiDrawing, MasksClipTheirChildrenAndCutOutsFillAroundThem) {
  Renderer();  // before the canvas, as a window run has it
  test::UiScene ui(*engine, kSide, kSide);
  ui.scaler->referenceResolution = {kSide, kSide};
  // A 60x60 hole, turned 45 degrees: red may show only inside, the cut-out only outside.
  engine::RectTransform* hole = ui.Add("Hole", nullptr, {60, 60});
  hole->GetTransform().SetLocalRotation(45);
  hole->Owner().AddComponent<engine::Mask>();
  engine::UiImage* red = ui.AddImage("Red", &hole->Owner(), {160, 160});
  red->color = {1, 0, 0, 1};
  engine::RectTransform* dim = ui.Add("Dim", &hole->Owner(), {300, 300});
  dim->GetTransform().SetLocalRotation(-45);
  dim->Owner().AddComponent<CutOut>()->color = {0, 1, 0, 1};
  // A white badge at half alpha over the green, in the top-left corner.
  engine::UiImage* badge = ui.AddImage("Badge", nullptr, {20, 20}, {-60, 60});
  badge->Owner().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  engine::Text* label =
      ui.Add("Label", nullptr, {160, 30}, {0, -60})->Owner().AddComponent<engine::Text>();
  label->text = "Mask";
  label->fontSize = 20;
  label->color = {1, 1, 1, 1};
  label->alignment = engine::Text::Anchor::MiddleCenter;
  engine->Frame();

  engine::Image shot = Capture("ui-mask-cutout");
  const Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kMint{128, 255, 128, 255};
  EXPECT_TRUE(test::Near(At(shot, 80, 80), kRed));
  EXPECT_TRUE(test::Near(At(shot, 80 + 38, 80), kRed));  // the diamond's point reaches 42 out
  EXPECT_TRUE(
      test::Near(At(shot, 80 + 30, 80 + 30), kGreen));  // beside the diamond, inside its box
  EXPECT_TRUE(test::Near(At(shot, 80 + 46, 80), kGreen));
  EXPECT_TRUE(test::Near(At(shot, 3, 3), kGreen));
  EXPECT_TRUE(test::Near(At(shot, 20, 140), kMint, 4));
  int whiteInLabel = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 40; x < 120; ++x) whiteInLabel += At(shot, x, y).b > 200;
  EXPECT_GT(whiteInLabel, 20);
}

}  // namespace
