/*
 * Parses a replay into pointer steps whose times are finite, between 0 and kMaxStepSeconds, and
 * never decreasing. The stream overload does the parsing, and the path overload opens the file and
 * puts its name before the message. The first bad line discards everything read so far.
 */
#include "app/PlayScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Excerpt.h"

namespace app {

namespace {
std::optional<engine::InputEvent::Kind> KindOf(const std::string& word) {
  using Kind = engine::InputEvent::Kind;
  if (word == "down") return Kind::PointerDown;
  if (word == "move") return Kind::PointerMove;
  if (word == "up") return Kind::PointerUp;
  return std::nullopt;
}

// Reads one line of at most `limit` bytes; a longer one stops there with `cut`
// set, so that a file of one endless line never fills memory. False at the end.
bool ReadLine(std::istream& in, std::string& line, size_t limit, bool& cut) {
  line.clear();
  cut = false;
  // Reading the buffer directly leaves the stream's state flags alone, so the end of input is
  // reported only by the return value.
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') return true;
    // The newline test comes first, so a line of exactly `limit` bytes still passes; one byte more
    // sets cut.
    if (line.size() == limit) {
      cut = true;
      return true;
    }
    line += static_cast<char>(c);
  }
  // A last line without a newline still counts as a line.
  return any;
}
}  // namespace

std::optional<std::vector<PointerStep>> ReadPlayScript(std::istream& in, std::string& error) {
  std::vector<PointerStep> steps;
  std::string line;
  bool cut = false;
  for (int number = 1; ReadLine(in, line, kMaxLineBytes, cut); ++number) {
    if (cut) {
      error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineBytes) +
              " bytes, starts \"" + Excerpt(line) + "\"";
      return std::nullopt;
    }
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string first;
    // Blank and comment-only lines are skipped but still counted, so the number in a message
    // matches the file.
    if (!(words >> first)) continue;
    // For a line of one word, the read above has already hit the end. seekg clears that flag as
    // well as rewinding, so the fields can be read from the start.
    words.seekg(0);
    PointerStep step;
    std::string kind, extra;
    bool read = static_cast<bool>(words >> step.t >> kind >> step.world.x >> step.world.y);
    std::optional<engine::InputEvent::Kind> parsed = KindOf(kind);
    bool finite =
        std::isfinite(step.t) && std::isfinite(step.world.x) && std::isfinite(step.world.y);
    // The read of `extra` comes last and runs only when the four fields are good; a fifth word
    // makes the line bad.
    if (!read || !parsed || !finite || step.t < 0 || (words >> extra)) {
      error = "line " + std::to_string(number) +
              ": expected \"<t> <down|move|up> <x> <y>\", got \"" + Excerpt(line) + "\"";
      return std::nullopt;
    }
    if (step.t > kMaxStepSeconds) {
      error = "line " + std::to_string(number) + ": a time over " +
              std::to_string(static_cast<int>(kMaxStepSeconds)) + " seconds";
      return std::nullopt;
    }
    // Equal times are allowed, so a down and an up may share one moment: 1.0, 1.0 passes and 1.0,
    // 0.9 does not.
    if (!steps.empty() && step.t < steps.back().t) {
      error = "line " + std::to_string(number) + ": time goes back";
      return std::nullopt;
    }
    step.kind = *parsed;
    steps.push_back(step);
  }
  return steps;
}

std::optional<std::vector<PointerStep>> ReadPlayScript(const std::filesystem::path& file,
                                                       std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  auto steps = ReadPlayScript(in, error);
  if (!steps) error = file.string() + ", " + error;
  return steps;
}

}  // namespace app
