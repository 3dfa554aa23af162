/*
 * Checks the two jobs of the line drawer separately: testing whether a stroke crosses given
 * layers, and showing the preview line while a drag is under way. Mouse events are sent by calling
 * the handlers directly, so their order in the test is the order of the gesture.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "lines/LineDrawer.h"
#include "support/TestEngine.h"

namespace {

using engine::LayerMask;
using engine::Vector2;

TEST(LineDrawer, LayerTestSeesOnlyTheMaskedLayers) {
  test::TestEngine engine;
  int trap = engine->GetLayers().IndexOf("Trap");
  int wall = engine->GetLayers().IndexOf("Wall");
  // The trap stands at x = 0 and the wall at x = 5, far enough apart for each stroke below to
  // involve one box at most.
  for (auto [name, layer, x] : {std::tuple{"Trap", trap, 0.0f}, std::tuple{"Wall", wall, 5.0f}}) {
    engine::GameObject* box = engine->CreateGameObject(name);
    box->SetLayer(layer);
    box->GetTransform().SetPosition({x, 0});
    box->AddComponent<engine::BoxCollider2D>();
  }
  auto* drawer = engine->CreateGameObject("Drawer")->AddComponent<LineDrawer>();
  engine->Frame();
  // A mask has one bit for each layer index, so this one selects the trap's layer alone.
  LayerMask mask{1u << trap};
  struct Case {
    Vector2 start, end;
    bool blocked;
  };
  for (Case c : {Case{{0, 3}, {0, 3}, false},             // a point over empty space
                 Case{{0.2f, 0.1f}, {0.2f, 0.1f}, true},  // a point inside the trap
                 Case{{5, 0}, {5, 0}, false},             // inside a wall, which is not in the mask
                 Case{{-2, 0}, {2, 0}, true},             // crossing the trap
                 Case{{-2, 2}, {2, 2}, false}}) {
    EXPECT_EQ(drawer->CheckLayerCollision2D(c.start, c.end, mask), c.blocked)
        << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y;
  }
}

// The press alone leaves the preview hidden; it appears when MouseEnter() follows a press and goes
// again on release. A tap has no MouseEnter() in between, so nothing is shown.
TEST(LineDrawer, PreviewShowsOnlyWhileDraggedAndTakesItsColours) {
  test::TestEngine engine;
  engine::GameObject* object = engine->CreateGameObject("Drawer");
  auto* preview = engine->CreateGameObject("Preview", object)->AddComponent<engine::LineRenderer>();
  auto* border = engine->CreateGameObject("Border", object)->AddComponent<engine::LineRenderer>();
  auto* drawer = object->AddComponent<LineDrawer>();
  drawer->lineRenderer = preview;
  drawer->lineBouder = border;
  engine->Frame();
  EXPECT_FALSE(preview->Enabled());
  EXPECT_EQ(preview->startColor, drawer->defaultColor);

  drawer->MouseDown();
  drawer->MouseUp();
  EXPECT_FALSE(preview->Enabled());  // a tap never shows the preview

  drawer->MouseDown();
  drawer->MouseEnter();
  EXPECT_TRUE(preview->Enabled());
  EXPECT_TRUE(border->Enabled());
  drawer->SetInvalidColor();
  EXPECT_EQ(preview->endColor, (engine::Color{1, 0, 0, 1}));
  drawer->MouseUp();
  EXPECT_FALSE(preview->Enabled());
  EXPECT_FALSE(border->Enabled());
}

}  // namespace
