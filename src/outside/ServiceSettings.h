#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace outside {

// Where the desktop services live and how they answer.
struct ServiceSettings {
  std::string remoteConfigUrl;     // GET: a JSON object of string values
  std::string analyticsEndpoint;   // POST: batches of events; empty: only the local file
  std::string storeUrl, termsUrl, privacyUrl;
  std::filesystem::path pushMessageFile;  // delivered once, shortly after start-up
  std::chrono::milliseconds requestTimeout{5000};
  std::chrono::milliseconds latency{30};  // how long local answers take
  std::filesystem::path dataDir;          // records, tokens, activated values
  std::filesystem::path picturesDir;      // where shared files go
  bool headless = false;                  // nothing opens; addresses are only logged
};

// Reads the fields of a settings file (a JSON object) over settings; on a
// fault answers false with a message naming the file and the field.
bool ReadServiceSettings(const std::filesystem::path& file, ServiceSettings& settings,
                         std::string& error);

// XDG_PICTURES_DIR or ~/Pictures, then "Ferrowick".
std::filesystem::path DefaultPicturesDir();

}  // namespace outside
