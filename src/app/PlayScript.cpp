#include "app/PlayScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace app {

namespace {
std::optional<engine::InputEvent::Kind> KindOf(const std::string& word) {
  using Kind = engine::InputEvent::Kind;
  if (word == "down") return Kind::PointerDown;
  if (word == "move") return Kind::PointerMove;
  if (word == "up") return Kind::PointerUp;
  return std::nullopt;
}
}  // namespace

std::optional<std::vector<PointerStep>> ReadPlayScript(std::istream& in, std::string& error) {
  std::vector<PointerStep> steps;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    words.seekg(0);
    PointerStep step;
    std::string kind, extra;
    bool read = static_cast<bool>(words >> step.t >> kind >> step.world.x >> step.world.y);
    std::optional<engine::InputEvent::Kind> parsed = KindOf(kind);
    bool finite =
        std::isfinite(step.t) && std::isfinite(step.world.x) && std::isfinite(step.world.y);
    if (!read || !parsed || !finite || step.t < 0 || (words >> extra)) {
      error = "line " + std::to_string(number) +
              ": expected \"<t> <down|move|up> <x> <y>\", got \"" + line + "\"";
      return std::nullopt;
    }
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
