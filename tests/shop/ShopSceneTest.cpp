/*
 * Plays through the main scene with its real shop and checks how items are unlocked, worn, offered
 * and repaired. Start prepares the stored state, adds a reward bridge whose answer the tests
 * control and loads the scene; Play and WinAndNext then move between levels. A choice shows up in
 * three places that must agree: the stored status of the item, the stored current id and the look
 * of the character or lines. Many checks therefore act through a click handler and then read all
 * of these. The last test skips Start and writes broken states itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/Charactor.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/SceneLoader.h"
#include "engine/skeleton/Skeleton.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/SectionSettings.h"
#include "lines/Line.h"
#include "services/Bridge.h"
#include "services/NativeAdHolder.h"
#include "shop/ItemInShop.h"
#include "shop/ItemShopManager.h"
#include "shop/ShopPopup.h"
#include "shop/UnlockItemPopUp.h"
#include "support/LocalServer.h"
#include "support/RewardBridge.h"
#include "support/TestEngine.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

namespace {

using TestBridge = test::RewardBridge;

// Gives the name of what a slot shows, or an empty text when the slot is missing or has no
// attachment. An expected empty text therefore means "nothing worn", but does not prove that the
// slot exists.
std::string Worn(engine::Skeleton& skeleton, const char* slot) {
  const engine::Slot* s = skeleton.FindSlot(slot);
  return s && s->attachment ? s->attachment->name : "";
}

// The main scene with its real shop, for a first or a returning run.
struct ShopSceneTest : ::testing::Test {
  test::TestEngine engine;
  TestBridge* bridge = nullptr;

  // A first run stores nothing and ignores the level. A returning run gets item 0 of each type in
  // use, which is the state the shop expects to find, and this must be written before the scene
  // loads.
  void Start(bool firstRun, int highest = 1) {
    engine::GameObject* services = engine->CreateGameObject("Services");
    // Keeps the bridge alive through scene loading, so the pointer to it can be used by the whole
    // test.
    engine->KeepAcrossScenes(services);
    bridge = services->AddComponent<TestBridge>();
    if (!firstRun) {
      SectionSettings::SetFirstOpen(false);
      SectionSettings::SetLastLevel(highest);
      SectionSettings::SetCurrentLevel(highest);
      for (const char* type : {"line", "hat", "skin"}) Store(type, 0, ItemInShop::kInUse);
    }
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    engine->Frame();
  }
  // The helpers look up the instances at each call, so they follow a new level or scene. They need
  // a loaded scene, because they dereference without a check.
  UIController& Ui() { return *UIController::instance; }
  GameController& Game() { return *GameController::instance; }
  ShopPopup& Shop() { return *Ui().shopPopup; }
  ItemShopManager& Looks() { return *ItemShopManager::instance; }
  UnlockItemPopUp& Offer() { return *Ui().unlockItemPopup; }
  Level& CurrentLevel() { return *Game().currentLevel; }
  engine::Skeleton& Avatar() { return CurrentLevel().mainCharAnims.at(0)->GetSkeleton(); }
  bool OfferShown() { return Offer().Owner().ActiveSelf(); }
  bool ButtonShown() { return Ui().btnUnlockItem->Owner().ActiveSelf(); }

  static int Status(const char* type, int id) { return ItemInShop::LoadItemStatus(id, type); }
  // Writes the stored status alone: it neither refreshes an item's icons nor changes the current
  // id. The tests use it to set up a state without going through a click.
  void Store(const char* type, int id, int status) {
    engine->Prefs().SetInt(ItemInShop::KeyOf(id, type), status);
  }
  // Leaves one item to be offered, or none when called with nullptr.
  void UnlockAllBut(ItemInShop* kept) {
    for (const auto& item : Shop().allItems)
      if (item.get() != kept && item->isNotUnlocked()) item->SaveItemStatus(ItemInShop::kUnlocked);
  }
  // Loads a level directly and not by Next, which matters to the unlock popup: it opens after Next
  // and not after a load like this.
  void Play(int level) {
    Ui().HideMainMenu();
    Game().LoadLevel(level);
    Ui().gamePlay->OnOpen();
    engine->Frame();
    engine->Frame();
  }
  // Wins the level on screen and goes on with the win popup's Next, up to the
  // frame the next level is loaded.
  void WinAndNext() {
    Ui().winPopup->OnOpen();
    engine->RunSeconds(2);
    // Read after the popup has opened and before Next is clicked; the level loaded in the end must
    // have this id.
    int next = SectionSettings::CurrentLevel();
    // Kept for comparing addresses and not to be dereferenced after the click, since the won level
    // may be gone by then.
    Level* won = Game().currentLevel.get();
    Ui().winPopup->OnClickNextLevel();
    // The change of level takes an unknown number of frames. The limit of 120 turns a level that
    // never arrives into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 120 && Game().currentLevel.get() == won; ++frame) engine->Frame();
    ASSERT_NE(Game().currentLevel.get(), won);
    ASSERT_EQ(Game().currentLevelID, next);
  }
};

TEST_F(ShopSceneTest, FirstRunPutsTheFirstItemsInUseAndLocksTheRest) {
  Start(true);
  ASSERT_EQ(Shop().lines.size(), Looks().lineMaterials.size());
  // There is one more hat item than hat sources because hat 0 means a bare head. Hat n therefore
  // uses source n - 1, an offset the later tests rely on.
  ASSERT_EQ(Shop().hats.size(), Looks().hatSources.size() + 1);
  ASSERT_EQ(Shop().skins.size(), Looks().skinColors.size());
  ASSERT_GE(Shop().lines.size(), 8u);
  ASSERT_GE(Shop().hats.size(), 10u);
  ASSERT_GE(Shop().skins.size(), 8u);
  for (const auto& item : Shop().allItems) {
    SCOPED_TRACE(item->GetName());
    bool first = item->itemID == 0;
    EXPECT_TRUE(engine->Prefs().HasKey(item->GetName()));
    EXPECT_EQ(ItemInShop::LoadItemStatus(item->itemID, item->itemType),
              first ? ItemInShop::kInUse : ItemInShop::kLocked);
    EXPECT_EQ(item->choosingBG->ActiveSelf(), first);
    EXPECT_EQ(item->unlockIcon->ActiveSelf(), first);
    EXPECT_EQ(item->lockIcon->ActiveSelf(), !first);
  }
  EXPECT_EQ(engine->Prefs().PendingChanges(), 0u) << "every write is saved at once";
  // The three items missing from the list are the first line, hat and skin, which are in use from
  // the start.
  EXPECT_EQ(Shop().GetItemsNotUnlocked().size(), Shop().allItems.size() - 3);
  // The first run goes straight into play, with an item on offer.
  engine->Frame();
  EXPECT_TRUE(ButtonShown());
  ASSERT_TRUE(Ui().currentItem);
  EXPECT_TRUE(Ui().currentItem->isNotUnlocked());
}

TEST_F(ShopSceneTest, TheMenusNativeAdGivesWayToTheShopAndComesBackAfterIt) {
  Start(false);
  NativeAdHolder& ad = *Ui().nativeAdHome;
  // The ad answers from its service's own thread: a count of quick frames can
  // pass before that thread runs on a busy machine.
  ASSERT_TRUE(test::WaitFor([&] {
    engine->Frame();
    return ad.IsLoaded();
  }));
  ASSERT_TRUE(ad.card->ActiveSelf());
  Ui().OnCLickShopBtn();
  // The ad has to go in the same call as the click, while the shop itself is given time to open.
  // On closing it is the same: the card returns at once and the shop's object turns off later.
  EXPECT_FALSE(ad.card->ActiveSelf());
  engine->RunSeconds(1.5);
  ASSERT_TRUE(Shop().Owner().ActiveSelf());
  Shop().OnClose();
  EXPECT_TRUE(ad.card->ActiveSelf());
  engine->RunSeconds(1.5);
  EXPECT_FALSE(Shop().Owner().ActiveSelf());
}

TEST_F(ShopSceneTest, TappingAnUnlockedHatPutsItOnTheCharacterAtOnce) {
  Start(false);
  // Stored after the scene has loaded, so the click has to go by the stored status and not by one
  // remembered from the start.
  Store("hat", 2, ItemInShop::kUnlocked);
  Play(1);
  EXPECT_EQ(Worn(Avatar(), "hat"), "");
  Shop().hats[2]->OnclickItemInShop();
  EXPECT_EQ(Status("hat", 0), ItemInShop::kUnlocked);
  EXPECT_EQ(Status("hat", 2), ItemInShop::kInUse);
  EXPECT_EQ(SectionSettings::CurrentHatID(), 2);
  // Hat 2 is drawn from source 1, because hat 0 has no source.
  EXPECT_EQ(Worn(Avatar(), "hat"), Looks().hatSources[1]);
  EXPECT_EQ(bridge->asked, 0) << "an unlocked item costs nothing";
  EXPECT_TRUE(Shop().hats[2]->choosingFr->ActiveSelf());
  EXPECT_FALSE(Shop().hats[0]->choosingFr->ActiveSelf());
  // Hat 0 is no hat.
  Shop().hats[0]->OnclickItemInShop();
  EXPECT_EQ(Worn(Avatar(), "hat"), "");
}

TEST_F(ShopSceneTest, ALockedSkinIsWornOnlyAfterTheReward) {
  Start(false);
  Play(1);
  ItemInShop& skin = *Shop().skins[3];
  // The bridge first refuses and then pays for the same skin. The refused round must leave both
  // the status and the current id untouched, so that the second click starts from a locked item
  // again.
  bridge->pays = false;
  skin.OnclickItemInShop();
  EXPECT_EQ(bridge->asked, 1);
  EXPECT_EQ(Status("skin", 3), ItemInShop::kLocked);
  EXPECT_EQ(SectionSettings::CurrentSkinID(), 0);

  bridge->pays = true;
  skin.OnclickItemInShop();
  EXPECT_EQ(Status("skin", 3), ItemInShop::kInUse);
  EXPECT_EQ(Status("skin", 0), ItemInShop::kUnlocked);
  EXPECT_EQ(SectionSettings::CurrentSkinID(), 3);
  ASSERT_TRUE(Avatar().GetSkin());
  // Skin names count from one, so id 3 is "skin-4". The colours count from zero, which is why the
  // pose sprites below are compared with entry 3.
  EXPECT_EQ(Avatar().GetSkin()->Name(), "skin-4");
  for (const auto& sprite : CurrentLevel().charactor->charactorPoseSprs)
    EXPECT_EQ(sprite->color, Looks().skinColors[3]);
}

TEST_F(ShopSceneTest, TappingTheItemInUseChangesNothing) {
  Start(false);
  Play(1);
  // Compares the complete stored settings before and after, which also catches a write to a key
  // unrelated to the shop.
  auto before = engine->Prefs().All();
  Shop().lines[0]->OnclickItemInShop();
  EXPECT_EQ(bridge->asked, 0);
  auto after = engine->Prefs().All();
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].key, after[i].key);
    EXPECT_EQ(before[i].value, after[i].value) << before[i].key;
  }
}

// Puts two lines into the level, one that follows the chosen style and one marked cantChangeMat.
// Choosing style 4 must reach the first at once and leave the second with the material of its
// template.
TEST_F(ShopSceneTest, AChosenLineStyleRestylesTheLinesOnScreenButNotReadyMadeOnes) {
  Start(false);
  Store("line", 4, ItemInShop::kUnlocked);
  Play(1);
  Level& level = CurrentLevel();
  Line* drawn = engine::Instantiate<Line>(*level.lineTemplate, &level.Owner());
  ASSERT_TRUE(drawn);
  drawn->ChangeMaterial();
  level.lines.push_back(drawn);
  Line* readyMade = engine::Instantiate<Line>(*level.lineTemplate, &level.Owner());
  readyMade->cantChangeMat = true;
  auto own = readyMade->lineRenderer->material;
  level.lines.push_back(readyMade);
  EXPECT_EQ(drawn->lineRenderer->material, Looks().lineMaterials[0]);

  Shop().lines[4]->OnclickItemInShop();
  EXPECT_EQ(drawn->lineRenderer->material, Looks().lineMaterials[4]);
  EXPECT_EQ(readyMade->lineRenderer->material, own);

  // A stored id the styles do not have draws the first style.
  SectionSettings::SetCurrentLineID(42);
  // Applies the stored id again without a click. As 42 is no index into the materials, the lines
  // fall back to entry 0 and a warning names the id.
  Looks().ChangeLine();
  EXPECT_EQ(drawn->lineRenderer->material, Looks().lineMaterials[0]);
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Warning,
                            "The stored line id 42 is not in the shop; line 0 is used"));
}

// Next from level 7 leads to level 8. The popup must be closed 0.9 seconds later and open after
// 1.1, which puts its delay between the two.
TEST_F(ShopSceneTest, TheUnlockPopupOpensAboutASecondAfterLevel8IsReachedByNext) {
  Start(false, 7);
  Play(7);
  WinAndNext();
  EXPECT_FALSE(OfferShown());
  engine->RunSeconds(0.9);
  EXPECT_FALSE(OfferShown());
  engine->RunSeconds(0.2);
  ASSERT_TRUE(OfferShown());
  // The decline button grows in only after 2.5 seconds.
  engine->RunSeconds(2.3);
  // The popup opened at most 0.2 seconds before the last check, so no more than 2.5 seconds have
  // passed here and the button still has scale 0. After another 0.8 it has grown to full size.
  EXPECT_FLOAT_EQ(Offer().btnLoseIt->GetTransform().LocalScale().x, 0);
  engine->RunSeconds(0.8);
  EXPECT_FLOAT_EQ(Offer().btnLoseIt->GetTransform().LocalScale().x, 1);
  EXPECT_FALSE(Offer().btnX->ActiveSelf());
}

// Two near misses of the same rule: Next from level 8 leads to 9, and a replay reaches level 8
// without Next. The waits of 3 and 4 seconds are well beyond the delay of about a second.
TEST_F(ShopSceneTest, NeitherLevel9ByNextNorAReplayOfLevel8OpensTheUnlockPopup) {
  Start(false, 8);
  Play(8);
  WinAndNext();
  engine->RunSeconds(3);
  EXPECT_FALSE(OfferShown()) << "level 9";

  Play(8);
  Ui().winPopup->OnOpen();
  engine->RunSeconds(2);
  Ui().winPopup->OnClickRePlay();
  engine->RunSeconds(4);
  EXPECT_EQ(Game().currentLevelID, 8);
  EXPECT_FALSE(OfferShown()) << "a replay";
}

TEST_F(ShopSceneTest, TheUnlockPopupShowsASkinInItsSkinSlotAndGivesItForAReward) {
  Start(false);
  Play(1);
  // Sets the offer by hand, since the one drawn by the game may be another item.
  Ui().currentItem = Shop().skins[2].get();
  Offer().OnOpen();
  engine::Skeleton& preview = Offer().itemImg->GetSkeleton();
  // Item 0 has no preview source, so skin 2 uses entry 1 here, while the character wears it as
  // "skin-3". The other two slots must be empty, or an earlier offer would show through.
  EXPECT_EQ(Worn(preview, "skin"), Offer().skinAttachmentSources[1]);
  EXPECT_EQ(Worn(preview, "item"), "");
  EXPECT_EQ(Worn(preview, "hat"), "");

  bridge->pays = false;
  Offer().OnClickGetItBtn();
  EXPECT_TRUE(Offer().btnGetIt->ActiveSelf()) << "no reward: the offer stays";
  EXPECT_EQ(Status("skin", 2), ItemInShop::kLocked);

  bridge->pays = true;
  Offer().OnClickGetItBtn();
  EXPECT_EQ(Status("skin", 2), ItemInShop::kInUse);
  EXPECT_EQ(Avatar().GetSkin()->Name(), "skin-3");
  EXPECT_TRUE(Offer().tickObj->ActiveSelf());
  EXPECT_FALSE(Offer().btnGetIt->ActiveSelf());
  EXPECT_NE(Ui().currentItem.get(), Shop().skins[2].get()) << "a new offer is drawn";
  // The popup stays for a moment with the tick showing and has closed itself by 0.6 seconds.
  engine->RunSeconds(0.6);
  EXPECT_FALSE(OfferShown());
}

TEST_F(ShopSceneTest, AHatWonInPlayIsWornAtOnceAndTheButtonHidesUntilTheNextLevel) {
  Start(false);
  Play(1);
  ASSERT_TRUE(ButtonShown());
  // Replaces the drawn offer with a known hat, so that its source, entry 4 for hat 5, can be
  // checked. The bridge pays unless told otherwise, so the click below wins the item at once.
  Ui().currentItem = Shop().hats[5].get();
  Ui().OnClickUnlockItemBtn();
  EXPECT_EQ(engine->GetTime().TimeScale(), 0);
  EXPECT_EQ(Status("hat", 5), ItemInShop::kInUse);
  EXPECT_EQ(Worn(Avatar(), "hat"), Looks().hatSources[4]);
  EXPECT_FALSE(ButtonShown());
  Play(2);
  EXPECT_TRUE(ButtonShown());
}

// Starts at level 7 so that the win at the end leads to level 8, where the unlock popup would open
// if there were still something to offer.
TEST_F(ShopSceneTest, WithOneLockedItemLeftEveryDrawOffersItUntilItIsWon) {
  Start(false, 7);
  ItemInShop* last = Shop().lines[6].get();
  UnlockAllBut(last);
  Play(7);
  // Several draws in a row, because a single one could hit the right item by luck.
  for (int draw = 0; draw < 5; ++draw) {
    Ui().SetUpNewUnlockItem();
    EXPECT_EQ(Ui().currentItem.get(), last);
  }
  EXPECT_EQ(Worn(Ui().btnUnlockItem->GetSkeleton(), Shop().lineSlotName.c_str()),
            Shop().lineAttachmentSources[5]);
  Ui().OnClickUnlockItemBtn();
  // With nothing left to draw the offer becomes empty, so code that uses currentItem has to allow
  // for that.
  EXPECT_FALSE(Ui().currentItem);
  EXPECT_FALSE(ButtonShown());
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Info, "All items are unlocked."));
  EXPECT_TRUE(Shop().GetItemsNotUnlocked().empty());
  WinAndNext();
  engine->RunSeconds(3);
  EXPECT_FALSE(OfferShown());
  EXPECT_FALSE(ButtonShown());
}

TEST_F(ShopSceneTest, TheWinPopupOffersTheSameItemAsThePlayButtonAndPaysOnce) {
  Start(false, 4);
  Play(4);
  WinPopup& win = *Ui().winPopup;
  win.OnOpen();
  engine->RunSeconds(0.1);
  ASSERT_TRUE(Ui().currentItem);
  // Bound before the click, since winning an item draws a new offer and currentItem may then point
  // elsewhere.
  ItemInShop& offered = *Ui().currentItem;
  ASSERT_TRUE(win.buttonReward->Owner().ActiveSelf());
  // A line is previewed in the slot named "item"; hats and skins use the slot named after their
  // type.
  const char* slot = offered.itemType == "line" ? "item" : offered.itemType.c_str();
  EXPECT_FALSE(Worn(win.buttonReward->GetSkeleton(), slot).empty());
  EXPECT_TRUE(win.adsObj->ActiveSelf());
  win.OnClickRewardBtn();
  EXPECT_EQ(ItemInShop::LoadItemStatus(offered.itemID, offered.itemType), ItemInShop::kInUse);
  EXPECT_TRUE(win.tickObj->ActiveSelf());
  EXPECT_FALSE(win.adsObj->ActiveSelf());
  win.OnClickRewardBtn();
  EXPECT_EQ(bridge->asked, 1) << "a second click does nothing";

  // With nothing left to offer the reward button stays hidden.
  UnlockAllBut(nullptr);
  Play(5);
  win.OnOpen();
  engine->RunSeconds(0.1);
  EXPECT_FALSE(win.buttonReward->Owner().ActiveSelf());
}

// What a crash between two writes of a change can leave, and what the next start makes of it.
TEST_F(ShopSceneTest, AStartRepairsWhatAnInterruptedChangeLeft) {
  // Describes the stored hats before a start and the one hat that must be in use after it. Lines
  // and skins have nothing stored in these cases.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> statuses;  // hat id, status; the rest locked
    int currentHat;
    int inUse;  // the one hat in use after the start
  };
  // A status of 1 is unlocked and 2 is in use. A single hat in use wins over the stored id, so {0:
  // 1, 3: 2} with id 0 gives hat 3. The id decides when two are in use, or when none is and it
  // points at an unlocked hat. An id that is locked, past the end or at an unknown status is not
  // followed. With no hat in use and no usable id, hat 0 is taken, even though hat 2 is unlocked.
  const Case cases[] = {
      {"between leaving use and entering it", {{0, 1}, {3, 1}}, 3, 3},
      {"before the id was written", {{0, 1}, {3, 2}}, 0, 3},
      {"two in use", {{0, 2}, {3, 2}}, 3, 3},
      {"an id past the end", {{0, 2}}, 99, 0},
      {"an id at a locked item", {{0, 2}}, 4, 0},
      {"a status no version writes, in use before", {{0, 7}, {2, 1}}, 5, 0},
      {"a status no version writes on another hat", {{0, 2}, {4, 7}}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first restart gives an engine without a scene, so that no shop repairs the state while
    // it is being written. The second one, after the save, is the start under test.
    engine.Restart();
    // Clears what the case before left behind, so hats not listed count as locked.
    engine->Prefs().DeleteAll();
    SectionSettings::SetFirstOpen(false);
    for (auto [id, status] : c.statuses) Store("hat", id, status);
    SectionSettings::SetCurrentHatID(c.currentHat);
    engine->Prefs().Save();
    engine.Restart();
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    engine->Frame();
    int inUse = 0;
    // Counts over all hats, as checking the expected one alone would miss a second hat still in
    // use.
    for (const auto& hat : Shop().hats) inUse += Status("hat", hat->itemID) == ItemInShop::kInUse;
    EXPECT_EQ(inUse, 1);
    EXPECT_EQ(Status("hat", c.inUse), ItemInShop::kInUse);
    EXPECT_EQ(SectionSettings::CurrentHatID(), c.inUse);
    for (auto [id, status] : c.statuses) {
      if (status == ItemInShop::kUnlocked) {
        EXPECT_NE(Status("hat", id), ItemInShop::kLocked) << "nothing is lost";
      }
      // The hat put in use is exempt because its status has to be overwritten: hat 0 goes from 7
      // to in use in one case, while hat 4 keeps its 7 in the last.
      if (status > ItemInShop::kInUse && id != c.inUse) {
        EXPECT_EQ(Status("hat", id), status) << "a value it does not know is left alone";
      }
    }
  }
}

}  // namespace
