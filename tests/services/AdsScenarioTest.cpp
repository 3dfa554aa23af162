/*
 * Plays level 5 headless, taps the Hint button and judges the outcome from what the run leaves
 * behind. PlayHint starts the game with a given ad mode, waits for it to end and sorts its two
 * JSON-lines files into a Played. The tests then compare those lists, the exit status and the
 * error text. Each run has its own temporary directory, so no events from an earlier run can mix
 * in.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/JsonLines.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

using test::Quote;

struct Played {
  test::RunResult run;
  std::vector<std::string> rewardedAds;  // the results of the rewarded ad events, in order
  std::vector<std::string> analytics;    // the event names in analytics.jsonl
};

// Level 5, the HUD's Hint tapped at frame 60; the run ends by itself.
Played PlayHint(const test::TempDir& dir, const std::string& ads) {
  std::filesystem::path events = dir.Path() / "events.jsonl";
  Played played;
  // The data directory is also where analytics.jsonl is read from below, so the two must stay the
  // same.
  played.run = test::RunGame("--headless --level 5 --frames 1200 --tap Hint/Button@60 --ads " +
                             ads + " --events " + Quote(events.string()) + " --data-dir " +
                             Quote(dir.Path().string()));
  for (const auto& line : test::ReadJsonLines(events))
    if (line["event"] == "ad" && line["format"] == "rewarded")
      played.rewardedAds.push_back(line["result"]);
  for (const auto& line : test::ReadJsonLines(dir.Path() / "analytics.jsonl"))
    played.analytics.push_back(line["name"]);
  return played;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(AdsScenario, TheHintOfLevel5IsPaidForByARewardedTestAd) {
  test::TempDir dir;
  Played played = PlayHint(dir, "test");
  ASSERT_EQ(played.run.status, 0) << played.run.err;
  // Loaded by both services at start-up; shown by the mediation service, then loaded again.
  auto shown = std::find(played.rewardedAds.begin(), played.rewardedAds.end(), "shown");
  // Without a "shown" the comparison below would start from the end and tell less about the
  // failure.
  ASSERT_NE(shown, played.rewardedAds.end());
  // Starting at the first "shown" skips the start-up loads; the rest must match exactly, so a
  // second show or a missing reload fails.
  EXPECT_EQ(std::vector<std::string>(shown, played.rewardedAds.end()),
            (std::vector<std::string>{"shown", "rewarded", "closed", "loaded"}));
  EXPECT_TRUE(Has(played.analytics, "Hint_05"));
  EXPECT_TRUE(Has(played.analytics, "ad_impression"));
}

TEST(AdsScenario, ASkippedOrUnfilledRewardedAdShowsNoHintAndSendsNothing) {
  for (const char* mode : {"skip", "no-fill"}) {
    test::TempDir dir;
    Played played = PlayHint(dir, mode);
    ASSERT_EQ(played.run.status, 0) << played.run.err;
    EXPECT_FALSE(Has(played.rewardedAds, "rewarded")) << mode;
    EXPECT_FALSE(Has(played.analytics, "Hint_05")) << mode;
    // Wrapped in a string because == on two char pointers would compare addresses, not text.
    if (std::string(mode) == "no-fill") {
      EXPECT_FALSE(Has(played.rewardedAds, "shown"));
      EXPECT_NE(played.run.err.find("OnRewardedAdLoadFailed: Error 204: No fill (--ads no-fill)"),
                std::string::npos);
    } else {
      EXPECT_TRUE(Has(played.rewardedAds, "closed")) << "shown, then closed before its reward";
    }
  }
  EXPECT_EQ(test::RunGame("--headless --ads sometimes").status, 2);
}

}  // namespace
