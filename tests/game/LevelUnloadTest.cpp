#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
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
  size_t withLevel = resources.LoadedCount();

  game.DestroyLevel();
  engine->Frame();
  size_t afterFrame = resources.LoadedCount();
  EXPECT_LT(afterFrame, withLevel);
  resources.UnloadUnusedAssets();
  EXPECT_EQ(resources.LoadedCount(), afterFrame);  // nothing was left that only the level held
}

}  // namespace
