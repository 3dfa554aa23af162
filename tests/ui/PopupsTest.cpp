/*
 * Runs the main scene with a test bridge and checks the win, lose, rate and hint popups: the
 * progress they save, their timing, their ads and where their buttons lead. A test first calls
 * Start, which saves progress and loads the scene, then usually Play, which opens a level; after
 * that it calls popup handlers directly and lets game time pass. Results are read from the stored
 * settings, the controllers, the log and, for sharing and native ads, from fake outside services
 * that have to be installed before Start.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Image.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/LevelData.h"
#include "game/SectionSettings.h"
#include "outside/fake/FakeServices.h"
#include "services/Bridge.h"
#include "services/NativeAdHolder.h"
#include "services/OutsideServices.h"
#include "support/RewardBridge.h"
#include "support/TestEngine.h"
#include "ui/GamePlay.h"
#include "ui/HighlightHintPopup.h"
#include "ui/ImageCapturing.h"
#include "ui/LosePopup.h"
#include "ui/RateController.h"
#include "ui/RatePopup.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

namespace {

// A rewarding bridge that also notes store-page opens.
class TestBridge : public test::RewardBridge {
 public:
  int rated = 0;
  // Counts the request instead of opening a store page, so a test can tell that the rate button
  // was used.
  void OpenRate() override { ++rated; }
};

// The main scene of a returning player whose highest level is `highest`.
struct PopupsTest : ::testing::Test {
  test::TestEngine engine;
  TestBridge* bridge = nullptr;

  void Start(int highest) {
    engine::GameObject* services = engine->CreateGameObject("Services");
    engine->KeepAcrossScenes(services);  // registered before the scene's own bridge
    bridge = services->AddComponent<TestBridge>();
    // Progress is saved before the scene loads, so whatever the scene reads while loading already
    // fits the wanted player.
    SectionSettings::SetFirstOpen(false);
    SectionSettings::SetLastLevel(highest);
    SectionSettings::SetCurrentLevel(highest);
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
    engine->Frame();
    // Stops here if the scene's own bridge took over, since the ad and rating checks would then
    // look at the wrong object.
    ASSERT_EQ(Bridge::Instance(), bridge);
  }
  UIController& Ui() { return *UIController::instance; }
  GameController& Game() { return *GameController::instance; }
  WinPopup& Win() { return *Ui().winPopup; }
  LosePopup& Lose() { return *Ui().losePopup; }
  // Needs Start first. It can be called again in the same scene, as the rate and refusal tests do
  // to begin another level.
  void Play(int level) {
    Ui().HideMainMenu();
    Game().LoadLevel(level);
    Ui().gamePlay->OnOpen();
    engine->Frame();
  }
  // Levels count from 1 and LevelData from 0, so Stored(7) reads LevelData(6).
  static LevelState Stored(int level) { return LevelData(level - 1).State(); }
  bool Fading() { return Ui().fadeScreen && Ui().fadeScreen->Owner().ActiveSelf(); }
  // Counts over the whole log so far, so callers compare the number before and after a click
  // rather than expecting 0 or 1.
  int Interstitials() const {
    int count = 0;
    for (const auto& line : engine.Lines()) count += line.message == "Show Interstitial Ad";
    return count;
  }
};

TEST_F(PopupsTest, OpeningTheWinPopupRecordsTheLevelAndReplayReloadsIt) {
  Start(7);
  Play(7);
  Win().OnOpen();
  // The ASSERTs in this lambda leave only the lambda: after a failure the test itself goes on.
  auto fireworkOn = [this](const char* name, bool loop) {
    ASSERT_FALSE(Win().fireworks.empty());
    for (const auto& firework : Win().fireworks) {
      auto entry = firework->GetAnimationState().GetCurrent(0);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->AnimationName(), name);
      EXPECT_EQ(entry->Loop(), loop);
    }
  };
  EXPECT_EQ(Stored(7), LevelState::Pass);
  EXPECT_EQ(Stored(8), LevelState::Processing);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 8);
  EXPECT_EQ(SectionSettings::LastLevel(), 8);
  // The popup keeps the level just won, 7, while the saved current level has already moved to 8.
  // That difference is what the replay below depends on.
  EXPECT_EQ(Win().currentLevel, 7);

  // The three waits add up to 0.5, 1.1 and 2.0 s after opening: the fireworks are still off, then
  // play their start once, then loop.
  engine->RunSeconds(0.5);
  fireworkOn("off", false);
  engine->RunSeconds(0.6);
  fireworkOn("begin", false);
  engine->RunSeconds(0.9);
  fireworkOn("idle", true);
  EXPECT_FLOAT_EQ(Win().container->alpha, 1);
  for (auto* button : {&Win().buttonNext, &Win().buttonSelectLv, &Win().buttonReplay})
    EXPECT_FLOAT_EQ((*button)->GetTransform().LocalScale().x, 1);
  // The title is drawn at random, so the test can only check that it is one from the list.
  const auto& titles = Win().tittleRandoms;
  EXPECT_NE(std::find(titles.begin(), titles.end(), Win().tittleText->text), titles.end());

  Win().OnClickRePlay();
  engine->RunSeconds(1);
  EXPECT_FALSE(Win().Owner().ActiveSelf());
  EXPECT_EQ(Game().currentLevelID, 7);
  ASSERT_TRUE(Game().currentLevel);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 8) << "a replay keeps the advanced progress";
}

TEST_F(PopupsTest, NextAfterTheLastLevelLoadsARandomLevelFrom30To199) {
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    // Each run gets a fresh engine and its own seed, set after the scene has loaded so that random
    // draws made while loading don't shift the result.
    engine.Restart();
    Start(200);
    engine->GetRandom().Seed(run);
    Play(200);
    Win().OnOpen();
    EXPECT_TRUE(Win().checkoutSelect);
    engine->RunSeconds(2);
    Win().OnClickNextLevel();
    engine->RunSeconds(1);
    EXPECT_FALSE(Win().Owner().ActiveSelf());
    EXPECT_GE(Game().currentLevelID, 30);
    EXPECT_LE(Game().currentLevelID, 199);
    // The drawn level is also saved as the current one, so progress and the loaded level agree.
    EXPECT_EQ(SectionSettings::CurrentLevel(), Game().currentLevelID);
    EXPECT_TRUE(Game().currentLevel);
  }
}

TEST_F(PopupsTest, NextAfterALevelUnlockedByAnAdReturnsToTheHighestLevel) {
  Start(12);
  LevelData(19).SetState(LevelState::UnlockByAds);
  // The state is set twice because the controller holds its own list of levels besides the stored
  // state. Index 19 is level 20.
  Game().levels[19].SetState(LevelState::UnlockByAds);
  Play(20);
  Win().OnOpen();
  Win().OnClickNextLevel();
  engine->RunSeconds(1);
  // Level 20 lies beyond the player's real progress, so Next goes back to 12 instead of on to 21,
  // and winning it leaves the highest level at 12.
  EXPECT_EQ(Game().currentLevelID, 12);
  EXPECT_EQ(SectionSettings::LastLevel(), 12);
}

TEST_F(PopupsTest, TheLosePopupKeepsProgressAndReplaysAtOnceWithoutAFade) {
  Start(6);
  Play(6);
  Lose().OnOpen();
  EXPECT_EQ(SectionSettings::CurrentLevel(), 6);
  EXPECT_EQ(SectionSettings::LastLevel(), 6);
  EXPECT_NE(Stored(6), LevelState::Pass);
  engine->RunSeconds(2);
  const auto& titles = Lose().tittleRandoms;
  EXPECT_NE(std::find(titles.begin(), titles.end(), Lose().tittleText->text), titles.end());

  // Kept only to compare addresses; the replay may destroy the object, so it must not be used
  // after the click.
  engine::GameObject* before = Game().currentLevelObject.get();
  int interstitials = Interstitials();
  Lose().OnClickRePlay();
  // No frame runs between the click and these checks, so they see what the handler did by itself.
  EXPECT_EQ(Interstitials(), interstitials);
  EXPECT_FALSE(Fading());
  EXPECT_FALSE(Lose().Owner().ActiveSelf());
  EXPECT_NE(Game().currentLevelObject.get(), before) << "reloaded in the same call";
  EXPECT_EQ(Game().currentLevelID, 6);
}

TEST_F(PopupsTest, SkippingALostLevelAdvancesOnlyWhenTheAdPays) {
  Start(6);
  Play(6);
  Lose().OnOpen();
  engine->RunSeconds(2);
  // The popup stays open after the unpaid ad, so the second click below is a retry on the same
  // popup.
  bridge->pays = false;
  Lose().OnClickSkipLevel();
  engine->RunSeconds(1);
  EXPECT_TRUE(Lose().Owner().ActiveSelf());
  EXPECT_EQ(SectionSettings::CurrentLevel(), 6);

  bridge->pays = true;
  Lose().OnClickSkipLevel();
  EXPECT_EQ(Stored(6), LevelState::Pass) << "recorded as the ad pays, before the fade";
  engine->RunSeconds(1);
  EXPECT_FALSE(Lose().Owner().ActiveSelf());
  EXPECT_EQ(Game().currentLevelID, 7);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 7);
}

TEST_F(PopupsTest, TheLosePopupZoomsToTheLosePositionOnceAndForgetsIt) {
  Start(6);
  Play(6);
  engine::GameObject* spot = engine->CreateGameObject("Spot");
  Lose().SetLosePos(&spot->GetTransform());
  Lose().OnOpen();
  EXPECT_FALSE(Lose().losePos) << "used at opening";
  // Set again because opening has already used it up; otherwise the check after closing would pass
  // without proving anything.
  Lose().SetLosePos(&spot->GetTransform());
  Lose().OnClose();
  EXPECT_FALSE(Lose().losePos) << "cleared at closing";
}

// The prompt's milestones are the levels current right after winning 5, 15 and 50.
TEST_F(PopupsTest, TheRatePromptComesAtItsMilestonesOnceEachAndNeverAfterRating) {
  Start(5);
  RateController& rate = *RateController::instance;
  RatePopup& popup = *rate.ratePopup;
  struct Case {
    int won;
    bool prompts;
  };
  // The order matters, as the cases share one engine and its stored state. Winning 5 prompts once
  // and the second win of 5 doesn't. Winning 16 is no milestone, and having gone past 15 doesn't
  // stop the prompt when 15 is won afterwards.
  const Case cases[] = {{4, false}, {5, true}, {5, false}, {16, false}, {15, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    // Puts the highest level back to the one being won, so that the second win of 5 is again a win
    // at the edge of progress.
    SectionSettings::SetLastLevel(c.won);
    Play(c.won);
    Win().OnOpen();
    engine->RunSeconds(0.4);
    EXPECT_FALSE(popup.Owner().ActiveSelf()) << "not before half a second";
    engine->RunSeconds(0.2);
    EXPECT_EQ(popup.Owner().ActiveSelf(), c.prompts);
    // The popup has to be hidden again, or the next case would find it open before its half second
    // is up.
    if (popup.Owner().ActiveSelf()) popup.OnClose();
    Win().OnClose();
  }
  // The key holds the level won at the last prompt, 15, not 16, the level current after that win.
  EXPECT_EQ(engine->Prefs().GetInt(RateController::RateLevelKey), 15);

  popup.OnOpen();
  popup.OnRateButtonClick();
  EXPECT_EQ(bridge->rated, 1);
  EXPECT_EQ(engine->Prefs().GetInt(RateController::HasRateKey), 1);
  // Winning 50 is a milestone not used so far, so only the stored rating can hold the prompt back.
  SectionSettings::SetLastLevel(50);
  Play(50);
  Win().OnOpen();
  engine->RunSeconds(1);
  EXPECT_FALSE(popup.Owner().ActiveSelf()) << "never again after the rate button";
}

TEST_F(PopupsTest, StarsLightUpToTheClickedOneAndOnlyHighRatingsShowTheRateButton) {
  Start(5);
  RatePopup& popup = *RateController::instance->ratePopup;
  popup.OnOpen();
  engine->RunSeconds(0.9);
  EXPECT_FLOAT_EQ(popup.btnX->GetTransform().LocalScale().x, 0) << "no close in the first second";
  engine->RunSeconds(0.5);
  EXPECT_FLOAT_EQ(popup.btnX->GetTransform().LocalScale().x, 1);

  // Index 4 is the fifth star: all five light up, the rate button grows to 1.25 and the popup
  // waits for the player.
  popup.OnStarClicked(popup.starButtons[4].get());
  engine->RunSeconds(0.5);
  for (const auto& star : popup.starButtons) EXPECT_EQ(star->sprite, popup.starOn);
  EXPECT_FLOAT_EQ(popup.btnRate->GetTransform().LocalScale().x, 1.25f);
  EXPECT_TRUE(popup.Owner().ActiveSelf());

  // Index 2 is the third star: stars 0 to 2 stay lit, 3 and 4 go dark.
  popup.OnStarClicked(popup.starButtons[2].get());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(popup.starButtons[i]->sprite, i <= 2 ? popup.starOn : popup.starOff) << i;
  engine->RunSeconds(0.2);
  EXPECT_TRUE(popup.Owner().ActiveSelf());
  engine->RunSeconds(0.2);
  EXPECT_FALSE(popup.Owner().ActiveSelf()) << "three stars close it after 0.3 s";
  // Even the five-star click didn't open the store page; that is left to the rate button.
  EXPECT_EQ(bridge->rated, 0);
}

TEST_F(PopupsTest, TheHintOfferFollowsTheLevelAndItsStoredLosses) {
  struct Case {
    int level, losses;
    bool refused, offers;
  };
  // Two losses bring the offer on levels 5 and 6 but one doesn't, and level 4 gets none even after
  // nine. After a refusal three losses are too few and four are enough.
  const Case cases[] = {
      {6, 2, false, true}, {6, 1, false, false}, {4, 9, false, false},
      {5, 2, false, true}, {6, 3, true, false},  {6, 4, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.losses << " losses");
    // A fresh engine per case keeps an offer left open by one case out of the next.
    engine.Restart();
    Start(10);
    SectionSettings::SetLoseAtLvX(c.level);
    SectionSettings::SetCountLoseAtLvX(c.losses);
    SectionSettings::SetIsDoNotShowAgain(c.refused);
    HighlightHintPopup& offer = *Ui().gamePlay->highlightHintPopup;
    Play(c.level);
    engine->RunSeconds(0.4);
    EXPECT_FALSE(offer.Owner().ActiveSelf()) << "not before half a second";
    engine->RunSeconds(0.2);
    EXPECT_EQ(offer.Owner().ActiveSelf(), c.offers);
    if (c.offers) {
      EXPECT_FALSE(SectionSettings::IsDoNotShowAgain()) << "each showing clears it";
    }
  }
}

TEST_F(PopupsTest, TheHintOfferAcceptsItsButtonsOnlyWhenFullyOpenAndAWinSlidesItOut) {
  Start(10);
  SectionSettings::SetLoseAtLvX(6);
  SectionSettings::SetCountLoseAtLvX(2);
  HighlightHintPopup& offer = *Ui().gamePlay->highlightHintPopup;
  Play(6);
  // The offer comes at half a second, so at 0.7 s it is on screen but still sliding in.
  engine->RunSeconds(0.7);
  ASSERT_TRUE(offer.Owner().ActiveSelf());
  EXPECT_FALSE(Ui().gamePlay->bottomBtns->ActiveSelf());
  EXPECT_FALSE(offer.hintBtn->Interactable());
  // Calling the handlers directly goes around the disabled button, so this shows that the handlers
  // themselves ignore calls made too early.
  offer.OnClickWatchHintVideo();
  offer.OnClose();
  engine->RunSeconds(1.1);
  EXPECT_TRUE(offer.isShowing) << "neither the hint nor a close acts during the slide";
  EXPECT_TRUE(offer.hintBtn->Interactable());
  EXPECT_NEAR(offer.container->LocalPosition().y, 0, 1e-3);

  Game().DoWin();
  engine->RunSeconds(1.1);
  EXPECT_FALSE(offer.Owner().ActiveSelf());
  EXPECT_FALSE(offer.isShowing);
  // Back at its starting height, the offer can slide in from the same place next time.
  EXPECT_NEAR(offer.container->LocalPosition().y, offer.startY, 1e-3);
  EXPECT_TRUE(Ui().gamePlay->bottomBtns->ActiveSelf());
}

TEST_F(PopupsTest, RefusingTheHintOfferWaitsForFourLosses) {
  Start(10);
  SectionSettings::SetLoseAtLvX(6);
  SectionSettings::SetCountLoseAtLvX(2);
  HighlightHintPopup& offer = *Ui().gamePlay->highlightHintPopup;
  Play(6);
  engine->RunSeconds(1.7);
  ASSERT_TRUE(offer.isShowing);
  offer.OnDoNotShowAgainClicked();
  engine->RunSeconds(1.1);
  EXPECT_FALSE(offer.Owner().ActiveSelf());
  EXPECT_TRUE(SectionSettings::IsDoNotShowAgain());
  // Both rounds run in the same scene with the refusal still stored: three losses leave it in
  // force, four bring the offer back, and that showing clears the refusal.
  for (int losses : {3, 4}) {
    SCOPED_TRACE(losses);
    SectionSettings::SetCountLoseAtLvX(losses);
    Play(6);
    engine->RunSeconds(0.6);
    EXPECT_EQ(offer.Owner().ActiveSelf(), losses == 4);
  }
  EXPECT_FALSE(SectionSettings::IsDoNotShowAgain());
}

TEST_F(PopupsTest, ShareWritesTheScreenAsAPngAndOpensTheShareSheet) {
  outside::ServiceSet set;
  // Into fills the set and returns handles to the fakes, which the test goes on reading after the
  // set itself has been moved into the engine.
  outside::fake::Services fakes = outside::fake::Services::Into(set);
  engine->Service<OutsideServices>().Install(std::move(set));
  Start(3);
  Play(3);
  Win().OnOpen();
  engine->RunSeconds(2);
  Win().OnClickButtonShare();
  engine->RunSeconds(0.2);
  std::filesystem::path file = engine->Settings().cacheDir / ImageCapturing::kFileName;
  ASSERT_EQ(fakes.share->requests.size(), 1u);
  const auto& request = fakes.share->requests[0];
  EXPECT_EQ(request.file, file);
  EXPECT_EQ(request.subject, "Get for free now!");
  EXPECT_EQ(request.text, "Valmorel would be proud of you!");
  EXPECT_EQ(request.title, "Ferrowick");
  std::string error;
  // Reading the file back proves that it is a complete PNG of the full screen size, not merely
  // that a file exists.
  engine::Image shot = engine::Image::LoadPng(file, error);
  EXPECT_EQ(shot.Width(), engine->ScreenWidth()) << error;
  EXPECT_EQ(shot.Height(), engine->ScreenHeight());

  // A capture too small to share writes nothing and opens nothing.
  std::filesystem::remove(file);
  // The earlier file is deleted first, so a file found afterwards could only come from this call.
  // One side of 63 is enough to refuse the capture, though the other is 500.
  Game().imageCapturing->TakeLevelScreenshot({0, 0, 63, 500});
  engine->RunSeconds(0.2);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(fakes.share->requests.size(), 1u);
}

// The native card of each popup: fetched at opening, shown once loaded, paid
// impressions reported as native revenue, hidden at closing, shown at once next time.
TEST_F(PopupsTest, EachPopupShowsItsNativeAdAndReportsWhatItEarns) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "lose");
    engine.Restart();
    outside::ServiceSet set;
    outside::fake::Services fakes = outside::fake::Services::Into(set);
    engine->Service<OutsideServices>().Install(std::move(set));
    Start(6);
    Play(6);
    ResultPopup& popup = win ? static_cast<ResultPopup&>(Win()) : Lose();
    auto open = [&] {
      if (win)
        Win().OnOpen();
      else
        Lose().OnOpen();
    };
    ASSERT_TRUE(popup.nativeAd && popup.nativeAd->card);
    NativeAdHolder& ad = *popup.nativeAd;
    auto& service = *fakes.ads.nativeAds;
    // Requests made before the popup opens are counted here, so the checks below look only at what
    // the opening adds.
    size_t loads = service.loads.size();
    open();
    engine->Frame();
    ASSERT_EQ(service.loads.size(), loads + 1) << "the opening asks for an ad";
    EXPECT_FALSE(ad.card->ActiveSelf());
    // The fake keeps the callback of each request; calling it by hand decides when the ad arrives,
    // so the hidden card can be checked first.
    service.loads.back()(outside::NativeAd{"p1", "Test native ad", "Ferrowick test ads", 0},
                         std::nullopt);
    engine->Frame();
    EXPECT_TRUE(ad.card->ActiveInHierarchy());
    ASSERT_FALSE(service.impressions.empty());
    EXPECT_EQ(service.impressions.back().first, "p1");

    // The amount is in millionths of the currency: 2000 / 1,000,000 = 0.002 USD, the figure
    // expected in the revenue and the log.
    service.impressions.back().second({2000, "USD"});
    engine->RunSeconds(0.1);
    ASSERT_FALSE(fakes.attribution->revenues.empty());
    const outside::AdRevenue& revenue = fakes.attribution->revenues.back();
    EXPECT_EQ(revenue.source, outside::kAdRevenueSourceSecondAds);
    EXPECT_NEAR(revenue.revenue, 0.002, 1e-9);
    EXPECT_EQ(revenue.currency, "USD");
    EXPECT_TRUE(engine.Logged(engine::LogLevel::Info, "Track Immersive Ad Revenue: 0.002 - "));

    engine->RunSeconds(2);
    if (win)
      Win().OnClose();
    else
      Lose().OnClose();
    EXPECT_FALSE(ad.card->ActiveSelf());
    open();
    EXPECT_TRUE(ad.card->ActiveSelf()) << "a loaded ad shows at once";
    // The second opening reuses the loaded ad, with no new request and no second revenue report.
    EXPECT_EQ(service.loads.size(), loads + 1);
    EXPECT_EQ(fakes.attribution->revenues.size(), 1u) << "one impression per ad";
  }
}

TEST_F(PopupsTest, TheRatePromptHidesTheWinPopupsNativeAdWhileItShows) {
  outside::ServiceSet set;
  outside::fake::Services fakes = outside::fake::Services::Into(set);
  engine->Service<OutsideServices>().Install(std::move(set));
  Start(6);
  Play(6);
  Win().OnOpen();
  engine->Frame();
  // The ad has to be loaded and its card showing first, or there would be nothing for the rate
  // prompt to hide.
  fakes.ads.nativeAds->loads.back()(outside::NativeAd{"p1", "Test native ad", "", 0}, std::nullopt);
  engine->Frame();
  NativeAdHolder& ad = *Win().nativeAd;
  ASSERT_TRUE(ad.card->ActiveSelf());
  RatePopup& rate = *RateController::instance->ratePopup;
  rate.OnOpen();
  EXPECT_FALSE(ad.card->ActiveSelf());
  rate.OnClose();
  EXPECT_TRUE(ad.card->ActiveSelf());
}

// Which of the popups' choices ask for an interstitial, and whether they fade first.
TEST_F(PopupsTest, OnlyTheLosePopupsReplayAndMainMenuGoWithoutAnInterstitial) {
  struct Case {
    const char* name;
    bool win;
    // Lambdas without captures fit a plain function pointer. Each casts the popup down to its real
    // type, which holds only while the case's win flag matches the handler it calls.
    void (*click)(ResultPopup&);
    bool fades, interstitial;
  };
  const Case cases[] = {
      {"win next", true, [](ResultPopup& p) { static_cast<WinPopup&>(p).OnClickNextLevel(); }, true,
       true},
      {"win replay", true, [](ResultPopup& p) { static_cast<WinPopup&>(p).OnClickRePlay(); }, true,
       true},
      {"win menu", true, [](ResultPopup& p) { static_cast<WinPopup&>(p).OnClickBackToMainMenu(); },
       true, true},
      {"win levels", true, [](ResultPopup& p) { static_cast<WinPopup&>(p).OnClickSelectLevel(); },
       true, true},
      {"lose replay", false, [](ResultPopup& p) { static_cast<LosePopup&>(p).OnClickRePlay(); },
       false, false},
      {"lose menu", false,
       [](ResultPopup& p) { static_cast<LosePopup&>(p).OnClickBackToMainMenu(); }, true, false},
      {"lose levels", false,
       [](ResultPopup& p) { static_cast<LosePopup&>(p).OnClickSelectLevel(); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Restart();
    Start(6);
    Play(6);
    ResultPopup& popup = c.win ? static_cast<ResultPopup&>(Win()) : Lose();
    if (c.win)
      Win().OnOpen();
    else
      Lose().OnOpen();
    engine->RunSeconds(2);
    int before = Interstitials();
    c.click(popup);
    // The fade is checked right after the click, before any frame runs; the interstitial and the
    // closed popup are checked once 1.5 s have let the fade finish.
    EXPECT_EQ(Fading(), c.fades);
    engine->RunSeconds(1.5);
    EXPECT_EQ(Interstitials() - before, c.interstitial ? 1 : 0);
    EXPECT_FALSE(popup.Owner().ActiveSelf());
  }
}

}  // namespace
