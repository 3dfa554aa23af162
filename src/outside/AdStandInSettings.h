#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace outside {

// --ads: ads fill by their settings, every load fails, or (headless) rewarded
// ads are closed before their reward.
enum class AdsMode { Test, NoFill, Skip };
std::optional<AdsMode> ParseAdsMode(const std::string& text);

struct TestAdFormat {
  double fill = 1;            // share of loads that get an ad, 0 to 1
  float seconds = 5;          // how long a full-screen ad counts down
  float closableAfter = 0;    // when its close button starts to work
  double revenueUsd = 0;      // mediation impressions
  int64_t revenueMicros = 0;  // second-service and native impressions
};

// How the desktop test ads behave: assets/Settings/Ads.json and --ads.
struct AdStandInSettings {
  AdsMode mode = AdsMode::Test;
  bool headless = false;
  std::chrono::milliseconds latency{400};
  TestAdFormat interstitial{1, 5, 3, 0.0021, 0};
  TestAdFormat rewarded{1, 10, 0, 0.012, 0};
  TestAdFormat appOpen{1, 5, 2, 0, 1500};
  TestAdFormat banner{1, 0, 0, 0, 300};
  TestAdFormat native{1, 0, 0, 0, 800};
  TestAdFormat fallback{1, 8, 3, 0, 0};
  // The fallback placement whose ads are rewarded; the others are interstitials.
  std::string fallbackRewardedPlacement = "fallback-rewarded";
  bool Fills(double fill, double draw) const { return mode != AdsMode::NoFill && draw < fill; }
};

// Reads the fields of a settings file over settings; on a fault answers false
// with a message naming the file and the field.
bool ReadAdStandInSettings(const std::filesystem::path& file, AdStandInSettings& settings,
                           std::string& error);

}  // namespace outside
