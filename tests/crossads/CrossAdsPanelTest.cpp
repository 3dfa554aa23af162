/*
 * Follows the panel from its hidden start through show, reveal, tap and hide. Most tests first
 * call CacheTwo, which downloads two entries and restarts, so that a show works from what an
 * earlier run stored, without Init being called again. ShowCrossAds moves the panel into the given
 * container at once, but the view frame appears after a delay in game time, so tests advance the
 * clock with RunGameSeconds before they expect Revealed.
 */
#include <set>

#include "crossads/CrossAdsFixture.h"

namespace {

using test::CrossAdsFixture;

struct CrossAdsPanelTest : CrossAdsFixture {
  // Two entries cached from an earlier run.
  void CacheTwo() {
    Init(Entry(3, "level_2", "Rope Hero") + ";" + Entry(4, "level_4", "Box Drop"));
    ASSERT_TRUE(Settle());
    Restart();
  }
  void RunGameSeconds(double seconds) {
    // Counts game time, so the time scale must be above zero here, or the loop would not end.
    double until = engine->GetTime().GameTime() + seconds;
    while (engine->GetTime().GameTime() < until) engine->Frame();
    engine->RunFrames(25);  // the reveal's tweens
  }
};

TEST_F(CrossAdsPanelTest, TheFirstFrameBuildsTheHiddenPanel) {
  EXPECT_TRUE(Logged("Cross Ads Panel initialized"));
  ASSERT_TRUE(manager->Panel());
  EXPECT_FALSE(Panel().Owner().ActiveSelf());
  EXPECT_EQ(ViewFrame().GetTransform().LocalScale().x, 0);
  // The frame has the 9:16 shape of a portrait video: 216 / 384 = 0.5625. It fits inside the
  // fixture's 260 by 460 container.
  EXPECT_EQ(ViewFrame().GetComponent<engine::RectTransform>()->SizeDelta(),
            (engine::Vector2{216, 384}));
  ASSERT_TRUE(manager->Player());
  EXPECT_TRUE(manager->Player()->isLooping);
  EXPECT_TRUE(manager->Player()->targetTexture);
}

TEST_F(CrossAdsPanelTest, ShowRevealsACachedEntryAfterItsDelayInGameTime) {
  CacheTwo();
  engine->GetTime().SetTimeScale(0);
  manager->ShowCrossAds(menu, 0.5f);
  EXPECT_EQ(Panel().Owner().Parent(), &menu->Owner());
  EXPECT_EQ(&menu->Owner().Parent()->Children().back()->GetTransform(), &menu->GetTransform())
      << "the container is drawn over its siblings";
  EXPECT_TRUE(Panel().Owner().ActiveInHierarchy());
  // At 60 frames a second this is 2 s of real time, four times the delay, so a reveal timed by the
  // real clock would have happened by now.
  engine->RunFrames(120);
  EXPECT_FALSE(Revealed()) << "frozen game time holds the reveal";

  engine->GetTime().SetTimeScale(1);
  RunGameSeconds(0.5);
  ASSERT_TRUE(Revealed());
  ASSERT_TRUE(manager->Input());
  EXPECT_EQ(manager->Player()->Url(), manager->GetCachePath(*manager->Input()));
  EXPECT_TRUE(manager->Player()->IsPlaying());
  EXPECT_EQ(Panel().textGameName->GetText(), manager->Input()->gameName);
  EXPECT_EQ(ViewFrame().GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(CrossAdsPanelTest, EachShowChoosesAmongTheCachedEntries) {
  CacheTwo();
  std::set<int> chosen;
  // If both entries are equally likely, the chance that 30 shows pick the same one throughout is 2
  // / 2^30, about two in a billion. No frame runs inside the loop, so the choice has to be made
  // within ShowCrossAds itself.
  for (int i = 0; i < 30; ++i) {
    manager->ShowCrossAds(i % 2 ? menu : popup, 0);
    chosen.insert(manager->Input()->id);
  }
  EXPECT_EQ(chosen, (std::set<int>{3, 4}));
}

TEST_F(CrossAdsPanelTest, WithNothingCachedThePanelShowsNothing) {
  manager->ShowCrossAds(menu, 0.5f);
  RunGameSeconds(1);
  EXPECT_TRUE(Panel().Owner().ActiveInHierarchy());
  // The panel itself is active in its container; it is the view frame that stays hidden when there
  // is no entry to play.
  EXPECT_FALSE(ViewFrame().ActiveInHierarchy());
  EXPECT_FALSE(manager->Input());
  EXPECT_FALSE(manager->Player()->IsPlaying());
}

TEST_F(CrossAdsPanelTest, AHideThenAShowElsewhereMovesThePanelAndRevealsAgain) {
  CacheTwo();
  manager->ShowCrossAds(menu, 0.5f);
  RunGameSeconds(0.5);
  ASSERT_TRUE(Revealed());
  manager->HideCrossAds();
  EXPECT_FALSE(Panel().Owner().ActiveSelf());
  EXPECT_FALSE(ViewFrame().ActiveSelf());
  EXPECT_FALSE(Panel().objCrossAds->ActiveSelf());

  manager->ShowCrossAds(popup, 0.5f);
  EXPECT_EQ(Panel().Owner().Parent(), &popup->Owner());
  // The first show left the frame at full size, so this fails if the second one does not reset it.
  EXPECT_FALSE(Revealed()) << "each show grows the frame again";
  RunGameSeconds(0.5);
  EXPECT_TRUE(Revealed());
}

TEST_F(CrossAdsPanelTest, AHideBeforeTheRevealCancelsIt) {
  CacheTwo();
  manager->ShowCrossAds(menu, 0.5f);
  manager->HideCrossAds();
  // Twice the delay, so a reveal still pending after the hide would have fired.
  RunGameSeconds(1);
  EXPECT_FALSE(ViewFrame().ActiveSelf());
  EXPECT_FALSE(manager->Player()->IsPlaying());
}

TEST_F(CrossAdsPanelTest, ATapOpensTheStorePageOnlineAndAsksForInternetOffline) {
  CacheTwo();
  manager->ShowCrossAds(menu, 0);
  RunGameSeconds(0.1);
  std::string name = manager->Input()->gameName;

  Panel().ClickCrossAds();
  EXPECT_TRUE(fakes.urls->opened.empty());
  EXPECT_EQ(Panel().textGameName->GetText(), "Connect Internet!");

  ReachInternet();
  // The network files were written just before, with no restart or frame in between, so the tap
  // has to check the connection itself.
  Panel().ClickCrossAds();
  EXPECT_EQ(fakes.urls->opened, std::vector<std::string>{manager->Input()->gameUrl});

  // The offline message replaced the game's name in the text field; a new reveal has to put the
  // name back.
  manager->ShowCrossAds(popup, 0);
  RunGameSeconds(0.1);
  EXPECT_EQ(Panel().textGameName->GetText(), manager->Input()->gameName) << "the next reveal";
}

TEST_F(CrossAdsPanelTest, TheBridgeScalesTheContainerAndDropsItsPlaceholder) {
  CacheTwo();
  menu->Owner().AddComponent<engine::UiImage>();
  Bridge::Instance()->ShowCrossAds(menu, 0.8f, 0.5f);
  engine->Frame();
  EXPECT_EQ(menu->GetTransform().LocalScale().x, 0.8f);
  EXPECT_FALSE(menu->Owner().GetComponent<engine::UiImage>());
  // The 0.8 is applied to the container, so the view frame's own scale still ends at 1 and
  // Revealed holds.
  RunGameSeconds(0.5);
  EXPECT_TRUE(Revealed());
  Bridge::Instance()->HideCrossAds(menu);
  EXPECT_FALSE(Panel().Owner().ActiveSelf());
}

}  // namespace
