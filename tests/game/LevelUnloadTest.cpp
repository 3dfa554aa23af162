#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
#include "engine/resources/Template.h"
#include "game/GameController.h"
#include "support/TestEngine.h"

namespace {

TEST(LevelUnload, DestroyLevelUnloadsTheLevelsAssetsOnceItsObjectsAreGone) {
  test::TestEngine engine;
  ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
  engine->Frame();
  ASSERT_TRUE(GameController::instance);
  GameController& game = *GameController::instance;
  game.LoadLevel(3);
  engine->Frame();
  engine::Resources& resources = engine->GetResources();
  const char* kCloud = "Sprites/Hazards/Cloud";  // only level 3's hazards show it
  ASSERT_TRUE(resources.Loaded<engine::Sprite>(kCloud));
  size_t withLevel = resources.LoadedCount();

  game.DestroyLevel();
  engine->Frame();
  size_t afterFrame = resources.LoadedCount();
  EXPECT_LT(afterFrame, withLevel);
  resources.UnloadUnusedAssets();
  EXPECT_EQ(resources.LoadedCount(), afterFrame);  // nothing was left that only the level held
  EXPECT_FALSE(resources.Loaded<engine::Sprite>(kCloud));

  // The parsed level stays, and playing it again copies it: the same tree, its assets back.
  std::shared_ptr<engine::Template> parsed = resources.Loaded<engine::Template>("Levels/Level_3");
  ASSERT_TRUE(parsed);
  game.LoadLevel(3);
  engine->Frame();
  EXPECT_EQ(resources.Loaded<engine::Template>("Levels/Level_3"), parsed);
  EXPECT_TRUE(resources.Loaded<engine::Sprite>(kCloud));
  EXPECT_TRUE(game.currentLevel);
}

}  // namespace
