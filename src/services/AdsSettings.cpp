/*
 * Reads three kinds of ad settings from JSON files into plain objects that start out with their
 * default values. Each LoadFromFile creates an object and passes its fields through a chained
 * Reader, which remembers whether anything went wrong. A single failure makes the whole object be
 * thrown away and null returned, so callers never see half-read settings. Each Settings() asks the
 * resources of the running engine for its asset by name and may also return null.
 */
#include "services/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/JsonFile.h"
#include "engine/resources/Resources.h"

namespace BRINDLE::AdsSettings {

namespace {
// Reads the named fields over the defaults; a wrong type is reported and the asset refused.
class Reader {
 public:
  // A file that cannot be read or parsed is caught here and becomes a logged failure, so no
  // exception from reading it reaches the caller.
  Reader(const std::filesystem::path& file, engine::Resources& resources)
      : file_(file), resources_(resources) {
    try {
      doc_ = engine::ReadJsonFile(file);
    } catch (const std::exception& e) {
      Fail(e.what());
      return;
    }
    // Valid JSON of another shape, such as a list or a bare number, is refused too, since fields
    // are looked up by name.
    if (!doc_.is_object()) Fail("not a JSON object");
  }
  // A missing key is no error and leaves the default in out. A key that is present must hold a
  // string: "version": 2 or a null fails the whole file, with no conversion tried.
  Reader& Text(const char* key, std::string& out) {
    if (auto it = Find(key); it != doc_.end()) {
      if (it->is_string())
        out = it->get<std::string>();
      else
        Fail(std::string("\"") + key + "\" must be a text");
    }
    return *this;
  }
  // Accepts only a JSON true or false; 1 or "true" is refused.
  Reader& Flag(const char* key, bool& out) {
    if (auto it = Find(key); it != doc_.end()) {
      if (it->is_boolean())
        out = it->get<bool>();
      else
        Fail(std::string("\"") + key + "\" must be true or false");
    }
    return *this;
  }
  bool Ok() const { return ok_; }

 private:
  nlohmann::json::const_iterator Find(const char* key) const {
    // After a failure every lookup counts as missing, so the rest of a chain runs through without
    // reading more fields.
    return ok_ ? doc_.find(key) : doc_.end();
  }
  void Fail(const std::string& why) {
    // Only the first failure is logged, so a file with two wrong fields names just the first one
    // read.
    if (ok_) resources_.GetLog().Error("Ad settings " + file_.string() + ": " + why);
    ok_ = false;
  }

  std::filesystem::path file_;
  engine::Resources& resources_;
  nlohmann::json doc_;
  bool ok_ = true;
};

template <class T>
std::shared_ptr<T> Load(const char* name) {
  engine::Engine* engine = engine::Engine::Current();
  // With no engine running the result is null and nothing is logged, as the log belongs to the
  // engine.
  if (!engine) return nullptr;
  std::shared_ptr<T> settings = engine->GetResources().Load<T>(name);
  if (!settings)
    engine->GetLog().Warning(std::string("Ad settings ") + name +
                             " are missing: their ad unit ids count as empty, which turns their "
                             "formats off");
  return settings;
}
}  // namespace

std::shared_ptr<MediationSettings> MediationSettings::Settings() {
  return Load<MediationSettings>("MediationSettings");
}

// The object is filled while the checks are still going on, which does no harm because it is
// handed out only if Ok() holds at the end. Keys not listed here are ignored.
std::shared_ptr<MediationSettings> MediationSettings::LoadFromFile(
    const std::filesystem::path& file, std::string_view, engine::Resources& resources) {
  auto s = std::make_shared<MediationSettings>();
  Reader r(file, resources);
  r.Text("version", s->version)
      .Text("mediationSdkKey", s->mediationSdkKey)
      .Flag("showMediationDebugger", s->showMediationDebugger)
      .Text("androidInterstitialAdUnitID", s->androidInterstitialAdUnitID)
      .Text("androidRewardedAdUnitID", s->androidRewardedAdUnitID)
      .Text("iOSInterstitialAdUnitID", s->iOSInterstitialAdUnitID)
      .Text("iOSRewardedAdUnitID", s->iOSRewardedAdUnitID);
  return r.Ok() ? s : nullptr;
}

std::shared_ptr<SecondAdsSettings> SecondAdsSettings::Settings() {
  return Load<SecondAdsSettings>("SecondAdsSettings");
}

// A file holding just {} is accepted: the flag stays false and the ids stay empty.
std::shared_ptr<SecondAdsSettings> SecondAdsSettings::LoadFromFile(
    const std::filesystem::path& file, std::string_view, engine::Resources& resources) {
  auto s = std::make_shared<SecondAdsSettings>();
  Reader r(file, resources);
  r.Flag("useCollapsibleBanner", s->useCollapsibleBanner)
      .Text("testDeviceId", s->testDeviceId)
      .Text("androidBannerAdUnitID", s->androidBannerAdUnitID)
      .Text("androidAppOpenAdUnitID", s->androidAppOpenAdUnitID)
      .Text("iOSBannerAdUnitID", s->iOSBannerAdUnitID)
      .Text("iOSAppOpenAdUnitID", s->iOSAppOpenAdUnitID);
  return r.Ok() ? s : nullptr;
}

std::shared_ptr<FallbackAdsSettings> FallbackAdsSettings::Settings() {
  return Load<FallbackAdsSettings>("FallbackAdsSettings");
}

// The ids of both platforms are read whatever the platform; choosing between them is left to the
// user of the settings.
std::shared_ptr<FallbackAdsSettings> FallbackAdsSettings::LoadFromFile(
    const std::filesystem::path& file, std::string_view, engine::Resources& resources) {
  auto s = std::make_shared<FallbackAdsSettings>();
  Reader r(file, resources);
  r.Text("androidGameID", s->androidGameID)
      .Text("iOSGameID", s->iOSGameID)
      .Text("androidInterstitialAdUnitID", s->androidInterstitialAdUnitID)
      .Text("androidRewardedAdUnitID", s->androidRewardedAdUnitID)
      .Text("iOSInterstitialAdUnitID", s->iOSInterstitialAdUnitID)
      .Text("iOSRewardedAdUnitID", s->iOSRewardedAdUnitID);
  return r.Ok() ? s : nullptr;
}

}  // namespace BRINDLE::AdsSettings
