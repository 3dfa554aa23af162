/*
 * Checks how the local ad services, fallback and mediation, load and show test ads. A load makes a
 * placement ready, a show hands its card to the player, and the player's answers travel back
 * through the service to the listener or to the mediation events. The services answer from another
 * thread, so each check first waits until the service is no longer busy and then reads under a
 * lock. Reading the listener also empties it, so a check covers just what happened since the one
 * before.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "outside/desktop/DesktopFallbackAds.h"
#include "outside/desktop/DesktopMediation.h"

namespace {

using namespace std::chrono_literals;

// A screen whose player watches each card to its end, or closes it at once;
// while it is busy with another card, it refuses a new one.
struct Player : outside::TestAdScreen {
  bool watches = true, busy = false;
  std::vector<outside::TestAd> shown;
  // Answers run inside the call, in the order shown, rewarded, closed. A refused card gets only
  // the failed answer and is not recorded in shown. Callbacks may be unset, so each is tested
  // before use.
  void ShowFullScreen(const outside::TestAd& ad, outside::TestAdAnswers answers) override {
    if (busy) {
      if (answers.failed) answers.failed("Another ad is showing");
      return;
    }
    shown.push_back(ad);
    if (answers.shown) answers.shown();
    // The reward needs both a rewarded card and a player that watches; an interstitial is closed
    // without it.
    if (watches && ad.rewarded && answers.rewarded) answers.rewarded();
    if (answers.closed) answers.closed();
  }
  void SetBanner(int, const std::string&, bool) override {}
  void RemoveBanner(int) override {}
};

// Records the fallback service's answers, which come from its own thread.
struct Listener : outside::FallbackInitializationListener,
                  outside::FallbackLoadListener,
                  outside::FallbackShowListener {
  std::mutex mutex;
  std::vector<std::string> heard;
  // Every recorded answer goes through here, so the lock is in one place. The texts are compared
  // literally by the tests, so a changed word or blank breaks them.
  void Note(std::string what) {
    std::lock_guard lock(mutex);
    heard.push_back(std::move(what));
  }
  void OnInitializationComplete() override { Note("initialized"); }
  void OnInitializationFailed(outside::FallbackInitializationError, const std::string&) override {}
  void OnFallbackAdLoaded(const std::string& id) override { Note("loaded " + id); }
  void OnFallbackAdFailedToLoad(const std::string& id, outside::FallbackLoadError error,
                                const std::string&) override {
    Note("failed " + id + " " + outside::ErrorName(error));
  }
  void OnFallbackShowFailure(const std::string& id, outside::FallbackShowError error,
                             const std::string&) override {
    Note("show failed " + id + " " + outside::ErrorName(error));
  }
  void OnFallbackShowStart(const std::string& id) override { Note("start " + id); }
  void OnFallbackShowClick(const std::string&) override {}
  void OnFallbackShowComplete(const std::string& id, outside::ShowCompletionState state) override {
    // Any state other than Completed is written as skipped.
    Note("complete " + id +
         (state == outside::ShowCompletionState::Completed ? " completed" : " skipped"));
  }
  // Waits up to five seconds for the service to finish, then returns the notes and leaves the list
  // empty. On a timeout it returns what is there, so the comparison fails and the test does not
  // hang. The lock is taken after the wait, because Note needs it on the service's thread.
  std::vector<std::string> Heard(const outside::FallbackAds& service) {
    for (auto until = std::chrono::steady_clock::now() + 5s;
         service.Busy() && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(1ms);
    std::lock_guard lock(mutex);
    return std::exchange(heard, {});
  }
};

TEST(TestAdStandIns, TheFallbackPaysARewardedPlacementOnlyWhenItsCardIsWatched) {
  outside::AdStandInSettings settings;
  settings.latency = 0ms;
  auto player = std::make_shared<Player>();
  outside::DesktopFallbackAds fallback(settings, player);
  auto listener = std::make_shared<Listener>();
  // One listener object takes the initialization, load and show answers, so their order relative
  // to each other can be checked.
  fallback.Initialize("game", false, listener);
  fallback.Load("fallback-rewarded", listener);
  fallback.Load("fallback-interstitial", listener);
  EXPECT_EQ(listener->Heard(fallback),
            (std::vector<std::string>{"initialized", "loaded fallback-rewarded",
                                      "loaded fallback-interstitial"}));
  fallback.Show("fallback-rewarded", listener);
  // The switch is changed right after Show returns, so the first card must have reached the player
  // by then. The rewarded card is watched, the interstitial is closed at once.
  player->watches = false;
  fallback.Show("fallback-interstitial", listener);
  // The interstitial counts as completed although it was closed early; only a rewarded card can
  // end as skipped.
  EXPECT_EQ(listener->Heard(fallback),
            (std::vector<std::string>{
                "start fallback-rewarded", "complete fallback-rewarded completed",
                "start fallback-interstitial", "complete fallback-interstitial completed"}));
  ASSERT_EQ(player->shown.size(), 2u);
  EXPECT_TRUE(player->shown[0].rewarded);
  EXPECT_FALSE(player->shown[1].rewarded);

  // The first show used up the load, so this one fails without a start.
  fallback.Show("fallback-rewarded", listener);
  EXPECT_EQ(listener->Heard(fallback),
            std::vector<std::string>{"show failed fallback-rewarded NOT_READY"})
      << "one load, one show";
  fallback.Load("fallback-rewarded", listener);
  // Called to wait for the load and to throw away its note, so that the next check begins with the
  // show.
  listener->Heard(fallback);
  // The player still closes cards at once, so this rewarded card ends as skipped.
  fallback.Show("fallback-rewarded", listener);
  EXPECT_EQ(
      listener->Heard(fallback),
      (std::vector<std::string>{"start fallback-rewarded", "complete fallback-rewarded skipped"}));
}

TEST(TestAdStandIns, NoFillFailsEveryLoadWithAnErrorThatSaysWhy) {
  outside::AdStandInSettings settings;
  settings.latency = 0ms;
  settings.mode = outside::AdsMode::NoFill;
  auto player = std::make_shared<Player>();
  outside::DesktopFallbackAds fallback(settings, player);
  auto listener = std::make_shared<Listener>();
  // Loads without initializing first; the answer is the missing fill, not a complaint about the
  // order.
  fallback.Load("fallback-rewarded", listener);
  EXPECT_EQ(listener->Heard(fallback),
            std::vector<std::string>{"failed fallback-rewarded NO_FILL"});

  outside::DesktopMediation mediation(settings, player,
                                      [](outside::Severity, const std::string&) {});
  // The event handler may run on another thread, so the error text is written and read under this
  // mutex.
  std::mutex mutex;
  std::string error;
  outside::MediationEvents events;
  events.loadFailed = [&](const std::string&, const outside::AdError& e) {
    std::lock_guard lock(mutex);
    error = e.ToString();
  };
  mediation.SetEvents(outside::FullScreenFormat::Rewarded, events);
  mediation.Load(outside::FullScreenFormat::Rewarded, "unit");
  while (mediation.Busy()) std::this_thread::sleep_for(1ms);
  // Taken only once the service is idle, so the handler has already finished with the lock.
  std::lock_guard lock(mutex);
  EXPECT_EQ(error, "Error 204: No fill (--ads no-fill)");
  // A failed load must not leave the unit ready.
  EXPECT_FALSE(mediation.IsReady(outside::FullScreenFormat::Rewarded, "unit"));
}

TEST(TestAdStandIns, AnAdRefusedWhileAnotherShowsFailsItsShowAndStaysLoaded) {
  outside::AdStandInSettings settings;
  settings.latency = 0ms;
  auto player = std::make_shared<Player>();
  outside::DesktopFallbackAds fallback(settings, player);
  auto listener = std::make_shared<Listener>();
  fallback.Load("fallback-interstitial", listener);
  listener->Heard(fallback);
  // From here the player refuses cards, as a screen with another ad on it would.
  player->busy = true;
  fallback.Show("fallback-interstitial", listener);
  // The refusal turns into a show failure, with no start or completion before it.
  EXPECT_EQ(listener->Heard(fallback),
            std::vector<std::string>{"show failed fallback-interstitial ALREADY_SHOWING"});
  player->busy = false;
  // There is no second load here: the refused show did not use up the first one.
  fallback.Show("fallback-interstitial", listener);
  EXPECT_EQ(listener->Heard(fallback),
            (std::vector<std::string>{"start fallback-interstitial",
                                      "complete fallback-interstitial completed"}));

  // Mediation is put through the same refusal with the same player, which is free again while the
  // ad loads.
  outside::DesktopMediation mediation(settings, player,
                                      [](outside::Severity, const std::string&) {});
  std::mutex mutex;
  std::string error;
  outside::MediationEvents events;
  events.displayFailed = [&](const std::string&, const outside::AdError& e,
                             const outside::ImpressionData&) {
    std::lock_guard lock(mutex);
    error = e.ToString();
  };
  mediation.SetEvents(outside::FullScreenFormat::Interstitial, events);
  mediation.Load(outside::FullScreenFormat::Interstitial, "unit");
  while (mediation.Busy()) std::this_thread::sleep_for(1ms);
  // Set after the load has finished, so the refusal can affect nothing but the show.
  player->busy = true;
  mediation.Show(outside::FullScreenFormat::Interstitial, "unit");
  while (mediation.Busy()) std::this_thread::sleep_for(1ms);
  std::lock_guard lock(mutex);
  // The player's own words end up in the error, after the code: -24 and "Another ad is showing".
  EXPECT_EQ(error, "Error -24: Another ad is showing");
  // As with the fallback service, the unit can still be shown later.
  EXPECT_TRUE(mediation.IsReady(outside::FullScreenFormat::Interstitial, "unit"));
}

}  // namespace
