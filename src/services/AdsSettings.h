/*
 * Declares the settings that give the ad services their keys, ad unit ids and switches, with
 * separate ids for Android and iOS. The fields are plain public data whose initial values stand
 * wherever the JSON file has no such key. Both static functions of each class return a shared
 * pointer that can be null, so callers must test it before use.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
// A forward declaration is enough, as the resources are only passed by reference here.
class Resources;
}

// The three ad settings assets, each loaded by its class name from the
// resources; Settings() answers nothing (after a log line) when it is missing.
namespace BRINDLE::AdsSettings {

class MediationSettings {
 public:
  std::string version = "1.0.0";
  // Stays in force when the file has no such key; a key with an empty text replaces it.
  std::string mediationSdkKey =
      "fw-test-key-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_01234567890";
  bool showMediationDebugger = false;
  std::string androidInterstitialAdUnitID, androidRewardedAdUnitID;
  std::string iOSInterstitialAdUnitID, iOSRewardedAdUnitID;

  static std::shared_ptr<MediationSettings> Settings();
  static constexpr const char* kExtension = ".json";
  static std::shared_ptr<MediationSettings> LoadFromFile(const std::filesystem::path& file,
                                                         std::string_view name, engine::Resources&);
};

class SecondAdsSettings {
 public:
  bool useCollapsibleBanner = false;
  // Left empty, it adds no test device to the request configuration.
  std::string testDeviceId;
  std::string androidBannerAdUnitID, androidAppOpenAdUnitID;
  std::string iOSBannerAdUnitID, iOSAppOpenAdUnitID;

  static std::shared_ptr<SecondAdsSettings> Settings();
  static constexpr const char* kExtension = ".json";
  static std::shared_ptr<SecondAdsSettings> LoadFromFile(const std::filesystem::path& file,
                                                         std::string_view name, engine::Resources&);
};

class FallbackAdsSettings {
 public:
  std::string androidGameID, iOSGameID;
  std::string androidInterstitialAdUnitID, androidRewardedAdUnitID;
  std::string iOSInterstitialAdUnitID, iOSRewardedAdUnitID;

  static std::shared_ptr<FallbackAdsSettings> Settings();
  static constexpr const char* kExtension = ".json";
  static std::shared_ptr<FallbackAdsSettings> LoadFromFile(const std::filesystem::path& file,
                                                           std::string_view name,
                                                           engine::Resources&);
};

}  // namespace BRINDLE::AdsSettings
