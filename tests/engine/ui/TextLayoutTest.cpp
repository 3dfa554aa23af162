/*
 * Checks two savings in UI drawing. Text keeps its laid-out glyphs between draws, and LayoutCount
 * tells when they were laid out anew; the tests alter one input at a time and watch both that
 * count and the emitted vertices. The mask test counts draw calls on images inside, across and
 * outside a masked view to show which ones the canvas skips.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct TextLayoutFixture : ::testing::Test {
  test::TestEngine engine;
  // Made through the engine, so the engine member has to be declared, and thus constructed, before
  // it.
  Text* label = engine->CreateGameObject("Label")->AddComponent<Text>();
  Rect rect{0, 0, 400, 100};
  UiMesh mesh;
  int glyphMeshes = 0;

  // Draws the label at a given scale with a fixed offset of (10, 20). Only meshes that hold
  // vertices are counted, so glyphMeshes shows that something was really drawn.
  void Draw(float scale = 1) {
    Affine2 map{scale, 0, 0, scale, 10, 20};
    label->Draw(rect, map, {1, 1, 1, 1}, mesh, [&](const UiMesh& m, const Texture*) {
      glyphMeshes += m.vertices.empty() ? 0 : 1;
    });
  }
};

TEST_F(TextLayoutFixture, GlyphsAreLaidOutOnlyWhenWhatTheyShowChanges) {
  label->text = "Level 12";
  Draw();
  Draw();
  label->color = {1, 0, 0, 0.5f};  // a colour or a fade keeps the layout
  Draw();
  EXPECT_EQ(label->LayoutCount(), 1);
  // Without this, a label that drew nothing at all could pass the layout count.
  EXPECT_GT(glyphMeshes, 0);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"text", [&] { label->text = "Level 13"; }},
      {"size", [&] { label->fontSize = 30; }},
      {"alignment", [&] { label->alignment = Text::Anchor::MiddleCenter; }},
      {"rectangle", [&] { rect.width = 500; }},
  };
  // One layout has been made so far. The changes pile up on the same label, and each may add
  // exactly one: the first Draw after it lays out again, the second must reuse the result.
  int expected = 1;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    Draw();
    Draw();
    EXPECT_EQ(label->LayoutCount(), ++expected);
  }
  Draw(2);  // shown twice as large: sharper glyphs
  EXPECT_EQ(label->LayoutCount(), ++expected);
}

TEST_F(TextLayoutFixture, AMovedOrFadedTextDrawsItsCachedGlyphsAsItIsNow) {
  label->text = "Go";
  UiMesh first;
  // Each emission overwrites the copy, so it is the last mesh handed over that gets compared. The
  // identity map makes it the reference for the moved draw.
  label->Draw(rect, Affine2{1, 0, 0, 1, 0, 0}, {1, 1, 1, 1}, mesh,
              [&](const UiMesh& m, const Texture*) { first = m; });
  UiMesh moved;
  label->Draw(rect, Affine2{1, 0, 0, 1, 30, -40}, {1, 1, 1, 1}, mesh,
              [&](const UiMesh& m, const Texture*) { moved = m; });
  ASSERT_FALSE(first.vertices.empty());
  ASSERT_EQ(first.vertices.size(), moved.vertices.size());
  for (size_t i = 0; i < first.vertices.size(); ++i) {
    // The cached glyphs must follow the new map, vertex by vertex, although they are not laid out
    // again.
    EXPECT_FLOAT_EQ(moved.vertices[i].position.x, first.vertices[i].position.x + 30);
    EXPECT_FLOAT_EQ(moved.vertices[i].position.y, first.vertices[i].position.y - 40);
  }
  // Faded where it stands.
  UiMesh faded;
  label->Draw(rect, Affine2{1, 0, 0, 1, 30, -40}, {1, 1, 1, 0.25f}, mesh,
              [&](const UiMesh& m, const Texture*) { faded = m; });
  ASSERT_EQ(faded.vertices.size(), moved.vertices.size());
  // The multiply colour scales the vertex alpha at draw time, which is why a fade needs no new
  // layout.
  EXPECT_FLOAT_EQ(faded.vertices[0].color.a, moved.vertices[0].color.a * 0.25f);
  EXPECT_FLOAT_EQ(faded.vertices[0].position.x, moved.vertices[0].position.x);
  EXPECT_EQ(label->LayoutCount(), 1);
}

// Counts how often the canvas asks it to draw.
class CountedImage : public UiImage {
 public:
  int draws = 0;
  // Counts the call and passes it on unchanged, so the image still draws as a plain UiImage.
  void Draw(const engine::Rect& rect, const Affine2& toScreen, Color multiply, UiMesh& out,
            const EmitMesh& emit) override {
    ++draws;
    UiImage::Draw(rect, toScreen, multiply, out, emit);
  }
};

TEST(MaskCulling, GraphicsWhollyOutsideTheMaskAreNotDrawn) {
  test::TestEngine engine;
  GameObject* root = engine->CreateGameObject("Canvas");
  root->AddComponent<Canvas>();
  GameObject* view = engine->CreateGameObject("View", root);
  auto* viewRect = view->AddComponent<RectTransform>();
  viewRect->SetSizeDelta({400, 400});
  view->AddComponent<UiImage>();
  view->AddComponent<Mask>();
  // Cells become children of the view, which puts them under its mask; y is their offset from the
  // view's centre.
  auto addCell = [&](float y) {
    GameObject* cell = engine->CreateGameObject("Cell", view);
    cell->AddComponent<RectTransform>()->SetSizeDelta({300, 100});
    cell->GetComponent<RectTransform>()->SetAnchoredPosition({0, y});
    return cell->AddComponent<CountedImage>();
  };
  CountedImage* inside = addCell(0);
  // At 220 and 100 high it reaches from 170 to 270, while the mask ends at 200, so 30 units
  // overlap and it has to be drawn.
  CountedImage* acrossTheEdge = addCell(220);  // half of it shows
  CountedImage* below = addCell(-600);
  engine->Frame();
  DrawList list;
  // The frame before may have drawn the images already, so the counters restart here and record
  // only the DrawOverlay call below.
  inside->draws = acrossTheEdge->draws = below->draws = 0;
  engine->Service<UiSystem>().DrawOverlay(list);
  EXPECT_EQ(inside->draws, 1);
  EXPECT_EQ(acrossTheEdge->draws, 1);
  EXPECT_EQ(below->draws, 0);
}

}  // namespace
