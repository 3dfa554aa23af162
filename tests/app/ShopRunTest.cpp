#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

using test::Quote;
using test::RunGame;

// The game executable, driven as a player would: the menu's shop, the hats
// tab, a locked hat unlocked for a test ad, close, play. A test ad skipped
// before its end leaves the hat locked.
TEST(ShopRun, AHatUnlockedForATestAdIsWornInTheNextLevelAndStored) {
  struct Case {
    const char* ads;
    const char *hat3, *hat0, *currentHat;
  };
  for (Case c : {Case{"test", "2", "1", "3"}, Case{"skip", "0", "2", ""}}) {
    SCOPED_TRACE(c.ads);
    test::TempDir dir;
    std::string data = " --data-dir " + Quote(dir.Path().string());
    ASSERT_EQ(RunGame("--headless --frames 5" + data).status, 0);  // the first run
    std::string shot = (dir.Path() / "play.png").string();
    auto run = RunGame(std::string("--headless --ads ") + c.ads +
                       " --frames 1100 --tap Buttons/Shop@30 --tap Tabs/Hats@150"
                       " --tap ShopItem_hat_3@210 --tap Card/Close@900 --tap Buttons/Play@990"
                       " --screenshot " +
                       Quote(shot) + data);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("--tap"), std::string::npos) << "every tap found its button\n"
                                                        << run.err;
    EXPECT_EQ(RunGame("prefs get ShopItem_hat_3" + data).out, std::string(c.hat3) + "\n");
    EXPECT_EQ(RunGame("prefs get ShopItem_hat_0" + data).out, std::string(c.hat0) + "\n");
    auto current = RunGame("prefs get CurrentHatIDKey" + data).out;
    EXPECT_EQ(current, *c.currentHat ? std::string(c.currentHat) + "\n" : "");
    EXPECT_TRUE(std::filesystem::exists(shot));
  }
}

}  // namespace
