#include "app/AppOptions.h"

#include <charconv>

namespace app {

const char* const kUsage =
    "Usage: ferrowick [options]\n"
    "       ferrowick prefs [--data-dir DIR]                 print every stored key as key=value\n"
    "       ferrowick prefs get KEY [--data-dir DIR]\n"
    "       ferrowick prefs set KEY VALUE [--float|--string] [--data-dir DIR]\n"
    "\n"
    "Options:\n"
    "  --headless        no window and no audio device; simulated clock\n"
    "  --frames N        quit after N frames\n"
    "  --data-dir DIR    keep saved progress and caches in DIR\n"
    "  --screenshot FILE with --headless: write the last frame to FILE as PNG\n"
    "  --size WxH        screen size in pixels (default 540x960)\n"
    "  --audio-out FILE  write everything the game plays to a 16-bit stereo WAV\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

static bool ParseCount(const std::string& text, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

static bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ParseCount(text.substr(0, x), w) ||
      !ParseCount(text.substr(x + 1), h))
    return false;
  constexpr long kMaxSide = 8192;
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const std::string* count = value("a number of frames");
      long frames = 0;
      if (!count) return std::nullopt;
      if (!ParseCount(*count, frames)) {
        error = "--frames needs a whole number, got \"" + *count + "\"";
        return std::nullopt;
      }
      options.frames = frames;
    } else if (arg == "--data-dir") {
      const std::string* dir = value("a folder");
      if (!dir) return std::nullopt;
      options.dataDir = *dir;
    } else if (arg == "--screenshot") {
      const std::string* file = value("a file name");
      if (!file) return std::nullopt;
      options.screenshot = *file;
    } else if (arg == "--size") {
      const std::string* size = value("a size WxH");
      if (!size) return std::nullopt;
      if (!ParseSize(*size, options.width, options.height)) {
        error = "--size needs WIDTHxHEIGHT from 1 to 8192 pixels, got \"" + *size + "\"";
        return std::nullopt;
      }
    } else if (arg == "--audio-out") {
      const std::string* file = value("a file name");
      if (!file) return std::nullopt;
      options.audioOut = *file;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (options.command.empty() && i == 0 && arg == "prefs") {
      options.command = arg;
    } else if (!options.command.empty()) {
      options.commandArgs.push_back(arg);  // the support command checks its own words
    } else {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
  }
  if (!options.screenshot.empty() && !options.headless) {
    error = "--screenshot needs --headless";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
