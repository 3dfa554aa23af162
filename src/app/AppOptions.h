#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A tap of a headless run: pressed at the start of a frame, released one frame later.
struct Click {
  int x = 0, y = 0;  // screen pixels from the top-left corner, as in a screenshot
  long frame = 0;
};

// A tap of a headless run on a UI object found by the end of its path
// ("Hint/Button"), pressed and released as a Click.
struct Tap {
  std::string path;
  long frame = 0;
};

// What the command line asked for.
struct AppOptions {
  bool headless = false;
  std::optional<long> frames;  // quit after this many frames
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;  // the game's data; empty: found from the executable
  std::filesystem::path screenshot;  // headless: the last frame goes into this PNG file
  int width = 540, height = 960;     // window size, or pixels of a headless screen
  std::vector<Click> clicks;         // headless: taps at given frames
  std::vector<Tap> taps;             // headless: taps on UI objects at given frames
  std::filesystem::path audioOut;    // mix of everything played, as a WAV file
  std::optional<int> level;          // start play on this level directly
  std::filesystem::path replay;      // headless: pointer events to feed, one a line
  bool autoplay = false;             // headless: draw the level's hint strokes
  bool playOn = false;               // headless: keep going after the level ends
  // Autoplay: every hint stroke's start and end moved by these world offsets.
  std::array<float, 4> autoplayNudge{};
  std::filesystem::path events;  // headless: what happened, as JSON lines
  std::string remoteConfig;          // address of the remote configuration document
  std::string analyticsEndpoint;     // address that analytics batches are posted to
  std::filesystem::path pushMessage; // a push message delivered shortly after start-up
  std::string ads = "test";          // how the test ads behave: test, no-fill or skip
  bool help = false;
  bool version = false;
  // Support command ("prefs ...") and its words, when one was given.
  std::string command;
  std::vector<std::string> commandArgs;
};

// Parses argv; on a bad command line returns nothing and fills error.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace app
