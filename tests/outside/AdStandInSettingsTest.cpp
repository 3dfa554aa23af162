/*
 * Reads the shipped ad settings and then a series of broken ones, each of which must be refused
 * with a message that tells the user where to look.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "outside/AdStandInSettings.h"
#include "support/TestEngine.h"

namespace {

TEST(AdStandInSettings, ReadsTheShippedFileAndNamesTheFieldOfABadOne) {
  outside::AdStandInSettings settings;
  std::string error;
  // The checks below compare values from this file, so the test stops here if it cannot be read.
  ASSERT_TRUE(outside::ReadAdStandInSettings(
      std::filesystem::path(FERROWICK_TESTS_DIR) / "../assets/Settings/Ads.json", settings, error))
      << error;
  EXPECT_EQ(settings.interstitial.revenueUsd, 0.0021);
  EXPECT_EQ(settings.appOpen.revenueMicros, 1500);
  EXPECT_EQ(settings.fallbackRewardedPlacement, "fallback-rewarded");

  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "Ads.json";
  struct Case {
    const char* text;
    const char* named;
  };
  for (Case c : {Case{"[]", "not a JSON object"}, Case{"{\"latency\": -1}", "\"latency\""},
                 Case{"{\"formats\": {\"banner\": {\"fill\": 1.5}}}", "formats.banner: \"fill\""},
                 Case{"{\"formats\": {\"rewarded\": 3}}", "formats.rewarded: must be an object"},
                 Case{"{\"formats\": {\"interstitial\": {\"seconds\": \"5\"}}}", "\"seconds\""},
                 Case{"{\"formats\": {\"fallback\": {\"rewardedPlacement\": \"\"}}}",
                      "\"rewardedPlacement\""}}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. Opening it also empties the file left by the previous case.
    std::ofstream(file) << c.text;
    outside::AdStandInSettings kept;
    EXPECT_FALSE(outside::ReadAdStandInSettings(file, kept, error)) << c.text;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // The message must name the file as well as the field.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
  for (const char* mode : {"test", "no-fill", "skip"}) EXPECT_TRUE(outside::ParseAdsMode(mode));
  // Mode names are case-sensitive.
  EXPECT_FALSE(outside::ParseAdsMode("Skip"));
}

}  // namespace
