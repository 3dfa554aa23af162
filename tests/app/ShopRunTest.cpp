#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

using test::Quote;
using test::RunGame;

// The game executable, driven as a player would: the menu's shop, the hats
// tab, an unlocked hat, close, play.
TEST(ShopRun, AHatChosenInTheShopIsWornInTheNextLevelAndStored) {
  test::TempDir dir;
  std::string data = " --data-dir " + Quote(dir.Path().string());
  ASSERT_EQ(RunGame("--headless --frames 5" + data).status, 0);  // the first run
  ASSERT_EQ(RunGame("prefs set ShopItem_hat_3 1" + data).status, 0);
  std::string shot = (dir.Path() / "play.png").string();
  auto run = RunGame(
      "--headless --frames 420 --tap Buttons/Shop@30 --tap Tabs/Hats@150 "
      "--tap ShopItem_hat_3@210 --tap Card/Close@240 --tap Buttons/Play@330 --screenshot " +
      Quote(shot) + data);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("--tap"), std::string::npos) << "every tap found its button\n" << run.err;
  EXPECT_EQ(RunGame("prefs get ShopItem_hat_3" + data).out, "2\n");
  EXPECT_EQ(RunGame("prefs get ShopItem_hat_0" + data).out, "1\n");
  EXPECT_EQ(RunGame("prefs get CurrentHatIDKey" + data).out, "3\n");
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
