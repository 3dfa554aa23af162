/*
 * Reads the services' addresses and times from a JSON file over the settings passed in, and picks
 * a folder for pictures. The && chain stops at the first bad field, so fields before it keep their
 * new values although the answer is false. The field readers leave out the file name, which is
 * added once at the end.
 */
#include "outside/ServiceSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "outside/JsonText.h"

namespace outside {

namespace {
bool ReadMilliseconds(const nlohmann::json& doc, const char* key, std::chrono::milliseconds& out,
                      std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  // is_number must be tested first, as get<double>() throws on other types; 0 and 600 themselves
  // are allowed.
  if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 600) {
    error = std::string("\"") + key + "\" must be a number of seconds from 0 to 600";
    return false;
  }
  // The file holds seconds: 2.5 becomes 2500 milliseconds, and anything finer is cut off.
  out = std::chrono::milliseconds(static_cast<long>(it->get<double>() * 1000));
  return true;
}
}  // namespace

bool ReadServiceSettings(const std::filesystem::path& file, ServiceSettings& settings,
                         std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  std::string fieldError;
  bool ok = ReadText(doc, "remoteConfigUrl", settings.remoteConfigUrl, fieldError) &&
            ReadText(doc, "analyticsEndpoint", settings.analyticsEndpoint, fieldError) &&
            ReadText(doc, "storeUrl", settings.storeUrl, fieldError) &&
            ReadText(doc, "termsUrl", settings.termsUrl, fieldError) &&
            ReadText(doc, "privacyUrl", settings.privacyUrl, fieldError) &&
            ReadMilliseconds(doc, "requestTimeout", settings.requestTimeout, fieldError) &&
            ReadMilliseconds(doc, "latency", settings.latency, fieldError);
  if (!ok) error = file.string() + ": " + fieldError;
  return ok;
}

std::filesystem::path DefaultPicturesDir() {
  // A variable that is set but empty counts as unset, here and for HOME below.
  if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir)
    return std::filesystem::path(dir) / "Ferrowick";
  const char* home = std::getenv("HOME");
  // Without a home folder the path is relative to the current directory. The folder is just named
  // here, not created.
  return std::filesystem::path(home && *home ? home : ".") / "Pictures" / "Ferrowick";
}

}  // namespace outside
