/*
 * Turns the words of a command line into an AppOptions, or into one error message and no options
 * at all. ParseAppOptions walks the words once and stops at the first one it cannot use. Values
 * with a form of their own, such as sizes, taps and offsets, go to small parsers that accept a
 * text only when the whole of it fits. Rules that tie several options together are checked after
 * the walk.
 */
#include "app/AppOptions.h"

#include <charconv>

#include "app/Excerpt.h"
#include "game/SectionSettings.h"
#include "outside/AdStandInSettings.h"
#include "outside/UrlOpener.h"

namespace app {

// Printed to standard output for --help, and after the error message for a bad command line. The
// extern declaration in the header gives this const pointer external linkage; without it the name
// would be local to this file. The limits and defaults named here are plain text, so a change to
// them in the code, such as the 540x960 in AppOptions, has to be made here by hand too.
const char* const kUsage =
    "Usage: ferrowick [options]\n"
    "       ferrowick prefs [--data-dir DIR]                 print every stored key as key=value\n"
    "       ferrowick prefs get KEY [--data-dir DIR]\n"
    "       ferrowick prefs set KEY VALUE [--float|--string] [--data-dir DIR]\n"
    "\n"
    "Options:\n"
    "  --headless        no window and no audio device; simulated clock. Every headless\n"
    "                    run ends: at the end of a played level, or after --frames, by\n"
    "                    default 3600 frames (a minute), or longer when a replay or a\n"
    "                    --click needs it\n"
    "  --frames N        quit after N frames, in a window too\n"
    "  --data-dir DIR    keep saved progress and caches in DIR\n"
    "  --assets DIR      read the game's data from DIR (default: assets beside the\n"
    "                    executable, else the installed share/ferrowick/assets)\n"
    "  --screenshot FILE with --headless: write the last frame to FILE as PNG\n"
    "  --size WxH        screen size in pixels (default 540x960)\n"
    "  --click X,Y@N     with --headless: tap pixel X,Y (from the top-left) at frame N;\n"
    "                    may be given several times\n"
    "  --tap PATH@N      with --headless: tap, at frame N, the centre of the active UI\n"
    "                    object whose path ends with PATH (names joined by \"/\", such\n"
    "                    as Hint/Button), as a click there would; may be given several\n"
    "                    times. No match or several matches are logged\n"
    "  --audio-out FILE  write everything the game plays to a 16-bit stereo WAV\n"
    "  --level N         start play on level N directly; a level that cannot be loaded\n"
    "                    ends a headless run with status 2\n"
    "  --replay FILE     with --headless and --level: feed pointer events from FILE, one a\n"
    "                    line: <t> <down|move|up> <x> <y> (real seconds since the level's\n"
    "                    first frame, at most 3600, world units; # starts a comment)\n"
    "  --autoplay        with --headless and --level: draw the level's own hint strokes\n"
    "  --autoplay-nudge SX,SY,EX,EY\n"
    "                    autoplay with every hint stroke's start moved by SX,SY and its\n"
    "                    end by EX,EY (world units)\n"
    "  --events FILE     with --headless: write what happened as JSON lines\n"
    "                    (a played level ends at its first win or lose)\n"
    "  --play-on         with --headless and --level: keep running after the level's win\n"
    "                    or loss (until --frames), so popups and further levels can be\n"
    "                    tapped; --events then also has the popups' open and close\n"
    "  --remote-config URL       fetch the remote configuration from URL (http or https)\n"
    "  --analytics-endpoint URL  also post analytics events to URL (http or https)\n"
    "  --push-message FILE       deliver the push message in FILE (JSON) after start-up\n"
    "  --ads MODE        the test ads: test (the default: they fill), no-fill (every load\n"
    "                    fails) or skip (headless: rewarded ads close before their reward)\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "An option's value never starts with \"--\" (write ./--name for such a file).\n"
    "A bad command line or replay ends with status 2 before anything is stored; an output\n"
    "that cannot be written in full (a full disk, a WAV past its 4 GiB limit) with status 1,\n"
    "and so does a window run without a display.\n";

// Takes a text only if the number uses all of it: "12" gives 12, while "", "12a", "+5", "-1" and a
// number too large for long fail. A refused text can still change out ("-1" stores -1), so callers
// read into a local and copy it after success.
static bool ParseCount(const std::string& text, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

static bool ParseSize(const std::string& text, int& width, int& height) {
  // "540x960" splits at index 3 into 540 and 960. A second x stays in the height part, so "1x2x3"
  // fails there.
  size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ParseCount(text.substr(0, x), w) ||
      !ParseCount(text.substr(x + 1), h))
    return false;
  constexpr long kMaxSide = 8192;
  // Both sides are bounded before the casts to int, and the results are written only when both
  // pass, so a refused size leaves width and height as they were.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Far beyond any run, and far from where counting on from it would overflow.
constexpr long kMaxClickFrame = 1'000'000'000;

static bool ParseClick(const std::string& text, Click& click) {
  // "270,480@60" has its comma at 3 and its @ at 7, which gives x 270, y 480 and frame 60. An @
  // before the comma is refused first, because the unsigned length at - comma - 1 would wrap
  // round.
  size_t comma = text.find(','), at = text.find('@');
  long x = 0, y = 0, frame = 0;
  if (comma == std::string::npos || at == std::string::npos || at < comma ||
      !ParseCount(text.substr(0, comma), x) ||
      !ParseCount(text.substr(comma + 1, at - comma - 1), y) ||
      !ParseCount(text.substr(at + 1), frame))
    return false;
  constexpr long kMaxSide = 8192;
  // The bound is the largest screen side, not the size of this run: --size may still follow on the
  // command line.
  if (x > kMaxSide || y > kMaxSide || frame > kMaxClickFrame) return false;
  click = {static_cast<int>(x), static_cast<int>(y), frame};
  return true;
}

static bool ParseTap(const std::string& text, Tap& tap) {
  // The last @ splits the text, so a path may contain one itself. "Hint/Button@120" gives the path
  // "Hint/Button" and frame 120.
  size_t at = text.rfind('@');
  long frame = 0;
  // A path that is empty, or has a slash at either end, would hold an empty name. The order
  // matters: at == 0 is ruled out before at - 1 is used as an index.
  if (at == std::string::npos || at == 0 || text[at - 1] == '/' || text.front() == '/' ||
      !ParseCount(text.substr(at + 1), frame) || frame > kMaxClickFrame)
    return false;
  tap = {text.substr(0, at), frame};
  return true;
}

// Reads exactly four numbers with single commas between them: "0.5,0,-1,0" moves the start by
// (0.5, 0) and the end by (-1, 0). On failure the numbers before the bad one are already stored in
// out.
static bool ParseOffsets(const std::string& text, std::array<float, 4>& out) {
  const char* at = text.data();
  const char* end = at + text.size();
  for (size_t i = 0; i < out.size(); ++i) {
    // The end is tested before the character is read, so a text that stops early, such as "1,2",
    // fails without a read past its end.
    if (i > 0 && (at == end || *at++ != ',')) return false;
    auto [next, ec] = std::from_chars(at, end, out[i]);
    constexpr float kMaxOffset = 100;
    // The range is tested as a negated "inside" because from_chars also reads "nan", and every
    // ordered comparison with NaN is false; testing for "outside" would let it through.
    if (ec != std::errc() || !(out[i] >= -kMaxOffset && out[i] <= kMaxOffset)) return false;
    at = next;
  }
  // Anything left over, such as a fifth number, refuses the text.
  return at == end;
}

// Expects the words after the program name. A repeated option keeps its last value, except --click
// and --tap, which add to a list. On an error the options gathered so far are dropped, so a
// half-filled field never reaches the caller.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  AppOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    // This reference stays on the option's own word after value() has moved i on, so messages
    // still name the option.
    const std::string& arg = args[i];
    // An option's value is the next word, unless that word is another option
    // ("--data-dir --headless" would drop headless mode); "./--x" names such a file.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        error = arg + " needs " + what;
        if (i + 1 < args.size()) error += ", got the option \"" + Excerpt(args[i + 1]) + "\"";
        return nullptr;
      }
      // Moving the loop's index here keeps the value from being read again as an option.
      return &args[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const std::string* count = value("a number of frames");
      long frames = 0;
      if (!count) return std::nullopt;
      if (!ParseCount(*count, frames)) {
        error = "--frames needs a whole number, got \"" + Excerpt(*count) + "\"";
        return std::nullopt;
      }
      // Zero is a valid count and differs from an unset one: a headless run with --frames 0 runs
      // no frame, while an unset count gets a default budget.
      options.frames = frames;
    } else if (arg == "--data-dir") {
      const std::string* dir = value("a folder");
      if (!dir) return std::nullopt;
      // value() lets an empty word through. Stored, it would look the same as no --data-dir at
      // all.
      if (dir->empty()) {
        error = "--data-dir needs a folder, got an empty name";
        return std::nullopt;
      }
      options.dataDir = *dir;
    } else if (arg == "--assets") {
      const std::string* dir = value("a folder");
      if (!dir) return std::nullopt;
      // An empty assetsDir means the data is found from the executable, so an empty name would
      // quietly undo the option.
      if (dir->empty()) {
        error = "--assets needs a folder, got an empty name";
        return std::nullopt;
      }
      options.assetsDir = *dir;
    } else if (arg == "--screenshot") {
      const std::string* file = value("a file name");
      if (!file) return std::nullopt;
      options.screenshot = *file;
    } else if (arg == "--size") {
      const std::string* size = value("a size WxH");
      if (!size) return std::nullopt;
      if (!ParseSize(*size, options.width, options.height)) {
        error = "--size needs WIDTHxHEIGHT from 1 to 8192 pixels, got \"" + Excerpt(*size) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--click") {
      const std::string* tap = value("a tap X,Y@FRAME");
      if (!tap) return std::nullopt;
      Click click;
      if (!ParseClick(*tap, click)) {
        error = "--click needs X,Y@FRAME in whole pixels and frames, got \"" + Excerpt(*tap) + "\"";
        return std::nullopt;
      }
      // The order given is kept and need not follow the frames, since InjectClicks scans the whole
      // list at each frame.
      options.clicks.push_back(click);
    } else if (arg == "--tap") {
      const std::string* text = value("a tap PATH@FRAME");
      if (!text) return std::nullopt;
      Tap tap;
      if (!ParseTap(*text, tap)) {
        error = "--tap needs PATH@FRAME, an object path and a whole frame number, got \"" +
                Excerpt(*text) + "\"";
        return std::nullopt;
      }
      options.taps.push_back(tap);
    } else if (arg == "--audio-out") {
      const std::string* file = value("a file name");
      if (!file) return std::nullopt;
      options.audioOut = *file;
    } else if (arg == "--level") {
      const std::string* number = value("a level number");
      long level = 0;
      if (!number) return std::nullopt;
      long last = SectionSettings::TotalLevel();
      // ParseCount accepts 0, so the lower bound needs its own test.
      if (!ParseCount(*number, level) || level < 1 || level > last) {
        error = "--level needs a level number from 1 to " + std::to_string(last) + ", got \"" +
                Excerpt(*number) + "\"";
        return std::nullopt;
      }
      options.level = static_cast<int>(level);
    } else if (arg == "--replay") {
      const std::string* file = value("a file name");
      if (!file) return std::nullopt;
      options.replay = *file;
    } else if (arg == "--play-on") {
      options.playOn = true;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--autoplay-nudge") {
      const std::string* offsets = value("offsets SX,SY,EX,EY");
      if (!offsets) return std::nullopt;
      if (!ParseOffsets(*offsets, options.autoplayNudge)) {
        error = "--autoplay-nudge needs four numbers SX,SY,EX,EY from -100 to 100, got \"" +
                *offsets + "\"";
        return std::nullopt;
      }
      // The nudge alone turns autoplay on, and so comes under the --headless, --replay and --level
      // rules below.
      options.autoplay = true;
    } else if (arg == "--events") {
      const std::string* file = value("a file name");
      if (!file) return std::nullopt;
      options.events = *file;
    } else if (arg == "--remote-config" || arg == "--analytics-endpoint") {
      // One branch serves both addresses: arg names the option in the message and picks the field
      // to fill.
      const std::string* url = value("an http or https address");
      if (!url) return std::nullopt;
      if (!outside::IsWebAddress(*url)) {
        error = arg + " needs an http or https address, got \"" + Excerpt(*url) + "\"";
        return std::nullopt;
      }
      (arg == "--remote-config" ? options.remoteConfig : options.analyticsEndpoint) = *url;
    } else if (arg == "--push-message") {
      const std::string* file = value("a file name");
      if (!file) return std::nullopt;
      // With an error code the lookup does not throw on a path it cannot examine; such a path gets
      // the message below.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(*file, ec)) {
        error = "--push-message: \"" + Excerpt(*file) + "\" is not a readable file";
        return std::nullopt;
      }
      options.pushMessage = *file;
    } else if (arg == "--ads") {
      const std::string* mode = value("a mode: test, no-fill or skip");
      if (!mode) return std::nullopt;
      // Only the check happens here, and the mode is kept as text. ApplyServiceOptions parses it
      // again and dereferences the result without another test, so no other word may get into
      // options.ads.
      if (!outside::ParseAdsMode(*mode)) {
        error = "--ads needs test, no-fill or skip, got \"" + Excerpt(*mode) + "\"";
        return std::nullopt;
      }
      options.ads = *mode;
    } else if (arg == "--help" || arg == "-h") {
      // The walk goes on, so a bad word after --help is still an error.
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (options.command.empty() && i == 0 && arg == "prefs") {
      // Only the very first word can start the support command; after an option, "prefs" is
      // refused as unknown.
      options.command = arg;
    } else if (!options.command.empty()) {
      // Options known above still work after prefs: "prefs set a 1 --float --data-dir D" leaves
      // set, a, 1 and --float here, and puts D in dataDir.
      options.commandArgs.push_back(arg);  // the support command checks its own words
    } else {
      error = "unknown option \"" + Excerpt(arg) + "\"";
      return std::nullopt;
    }
  }
  // Tested only now because --headless may come after the option that needs it.
  if (!options.clicks.empty() && !options.headless) {
    error = "--click needs --headless";
    return std::nullopt;
  }
  if (!options.taps.empty() && !options.headless) {
    error = "--tap needs --headless";
    return std::nullopt;
  }
  if (!options.screenshot.empty() && !options.headless) {
    error = "--screenshot needs --headless";
    return std::nullopt;
  }
  bool plays =
      !options.replay.empty() || options.autoplay || !options.events.empty() || options.playOn;
  if (plays && !options.headless) {
    error = "--replay, --autoplay, --events and --play-on need --headless";
    return std::nullopt;
  }
  // RunHeadlessPlay makes a single driver and looks at the replay first, so autoplay would be
  // ignored without a word.
  if (!options.replay.empty() && options.autoplay) {
    error = "--replay and --autoplay cannot be used together";
    return std::nullopt;
  }
  // Their times count from a level's first frame: on the menu they would wait for ever.
  if ((!options.replay.empty() || options.autoplay) && !options.level) {
    error = "--replay and --autoplay need --level N";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
