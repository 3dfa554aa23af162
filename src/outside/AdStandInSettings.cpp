/*
 * Lays a JSON settings file over settings that already hold values, so a field left out of the
 * file keeps what it had. ReadAdStandInSettings parses the document, then runs the field readers
 * in one && chain that stops at the first fault. Each reader writes a message without the file
 * name, which is put in front at the end. Fields read before a fault stay changed, so after a
 * false answer the settings can be a mix of old and new.
 */
#include "outside/AdStandInSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace outside {

// Matches the exact lower-case word; nullopt lets the caller tell an unknown mode from a valid
// one.
std::optional<AdsMode> ParseAdsMode(const std::string& text) {
  if (text == "test") return AdsMode::Test;
  if (text == "no-fill") return AdsMode::NoFill;
  if (text == "skip") return AdsMode::Skip;
  return std::nullopt;
}

namespace {
// Answers true for an absent key and leaves out alone; false means the value was of the wrong type
// or out of range. Both bounds are allowed values.
bool ReadNumber(const nlohmann::json& doc, const std::string& where, const char* key, double low,
                double high, double& out, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  // The type test must come first, because get<double>() throws on a value that is not a number.
  if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
    error = where + "\"" + key + "\" must be a number from " + nlohmann::json(low).dump() + " to " +
            nlohmann::json(high).dump();
    return false;
  }
  out = it->get<double>();
  return true;
}

bool ReadFormat(const nlohmann::json& formats, const char* name, TestAdFormat& format,
                std::string& error) {
  auto it = formats.find(name);
  if (it == formats.end()) return true;
  std::string where = std::string("formats.") + name + ": ";
  if (!it->is_object()) {
    error = where + "must be an object";
    return false;
  }
  // ReadNumber writes doubles, so the float and integer fields pass through locals. These start
  // from the current values, which then survive an absent key.
  double seconds = format.seconds, closable = format.closableAfter;
  double micros = static_cast<double>(format.revenueMicros);
  bool ok = ReadNumber(*it, where, "fill", 0, 1, format.fill, error) &&
            ReadNumber(*it, where, "seconds", 0.5, 120, seconds, error) &&
            ReadNumber(*it, where, "closableAfter", 0, 120, closable, error) &&
            ReadNumber(*it, where, "revenueUsd", 0, 100, format.revenueUsd, error) &&
            ReadNumber(*it, where, "revenueMicros", 0, 1e8, micros, error);
  format.seconds = static_cast<float>(seconds);
  format.closableAfter = static_cast<float>(closable);
  // Drops a fraction: 1500.7 in the file is stored as 1500.
  format.revenueMicros = static_cast<int64_t>(micros);
  return ok;
}
// Runs last in the chain, after ReadFormat has turned away a "fallback" that is not an object.
bool ReadPlacement(const nlohmann::json& formats, std::string& placement, std::string& error) {
  auto fallback = formats.find("fallback");
  if (fallback == formats.end()) return true;
  auto it = fallback->find("rewardedPlacement");
  if (it == fallback->end()) return true;
  if (!it->is_string() || it->get<std::string>().empty()) {
    error = "formats.fallback: \"rewardedPlacement\" must be a placement id";
    return false;
  }
  placement = it->get<std::string>();
  return true;
}
}  // namespace

bool ReadAdStandInSettings(const std::filesystem::path& file, AdStandInSettings& settings,
                           std::string& error) {
  std::ifstream in(file);
  // The false argument turns parse exceptions off; broken JSON gives a discarded value, tested
  // below.
  nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  // A file that did not open leaves doc null and gets this message instead of the one about JSON.
  if (!in && !doc.is_object()) {
    error = file.string() + ": cannot be read";
    return false;
  }
  if (doc.is_discarded() || !doc.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  std::string fieldError;
  // The file gives seconds and the setting holds milliseconds: the default 400 goes in as 0.4, and
  // 0.25 from the file comes back as 250.
  double latency = settings.latency.count() / 1000.0;
  bool ok = ReadNumber(doc, "", "latency", 0, 60, latency, fieldError);
  settings.latency = std::chrono::milliseconds(static_cast<long>(latency * 1000));
  // The contains test also keeps doc["formats"] from adding a null entry to doc when the key is
  // absent.
  if (ok && doc.contains("formats")) {
    const nlohmann::json& formats = doc["formats"];
    if (!formats.is_object()) {
      fieldError = "\"formats\" must be an object";
      ok = false;
    } else {
      ok = ReadFormat(formats, "interstitial", settings.interstitial, fieldError) &&
           ReadFormat(formats, "rewarded", settings.rewarded, fieldError) &&
           ReadFormat(formats, "app_open", settings.appOpen, fieldError) &&
           ReadFormat(formats, "banner", settings.banner, fieldError) &&
           ReadFormat(formats, "native", settings.native, fieldError) &&
           ReadFormat(formats, "fallback", settings.fallback, fieldError) &&
           ReadPlacement(formats, settings.fallbackRewardedPlacement, fieldError);
    }
  }
  // The message reads, after the file name, like: formats.rewarded: "fill" must be a number from
  // 0.0 to 1.0.
  if (!ok) error = file.string() + ": " + fieldError;
  return ok;
}

}  // namespace outside
