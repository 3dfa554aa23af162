/*
 * Breaks a text into lines and picks the size to show it at, measuring through the caller's
 * functions alone. FitText lays the lines out anew for each size it tries, since a smaller size
 * can move the breaks.
 */
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Empty parts are kept: "a\n\nb" gives three and an empty text gives one. The parts are views into
// text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The lines of text at this size, wrapped to width when asked.
std::vector<std::string> Lines(std::string_view text, int size, bool wrap, float width,
                               const TextMetrics& metrics) {
  std::vector<std::string> lines;
  for (std::string_view paragraph : Split(text, '\n')) {
    if (!wrap) {
      lines.emplace_back(paragraph);
      continue;
    }
    std::string line;
    for (std::string_view word : Split(paragraph, ' ')) {
      // Skipping empty words folds runs of spaces into one and drops those at the ends of a line;
      // without wrap they stay.
      if (word.empty()) continue;
      std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
      // With a width of 10 and one unit per letter, "hello big" (9) stays together and "world"
      // starts a new line. The check for an empty line lets an overlong word through instead of
      // pushing a blank line before it.
      if (!line.empty() && metrics.lineWidth(longer, size) > width) {
        lines.push_back(std::move(line));
        line = std::string(word);
      } else {
        line = std::move(longer);
      }
    }
    // Also runs for a paragraph without words, so blank lines keep their height.
    lines.push_back(std::move(line));
  }
  return lines;
}

bool Fits(const std::vector<std::string>& lines, int size, float width, float height,
          const TextMetrics& metrics) {
  // The height needs one measurement, so it is tested before the width of each line. An exact fit
  // counts as fitting.
  if (metrics.lineHeight(size) * static_cast<float>(lines.size()) > height) return false;
  return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return metrics.lineWidth(line, size) <= width;
  });
}

std::string Join(const std::vector<std::string>& lines) {
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += '\n';
    joined += lines[i];
  }
  return joined;
}
}  // namespace

FittedText FitText(std::string_view text, int fontSize, const TextFitRules& rules, float width,
                   float height, const TextMetrics& metrics) {
  // A size already at or below the minimum is kept, not raised to it.
  if (!rules.bestFit || fontSize <= rules.minSize)
    return {Join(Lines(text, fontSize, rules.wrap, width, metrics)), fontSize};
  // From 12 down to a minimum of 10 this tries 12 and 11; 10 is then returned unchecked, as there
  // is nothing smaller to fall back on.
  for (int size = fontSize; size > rules.minSize; --size) {
    std::vector<std::string> lines = Lines(text, size, rules.wrap, width, metrics);
    if (Fits(lines, size, width, height, metrics)) return {Join(lines), size};
  }
  return {Join(Lines(text, rules.minSize, rules.wrap, width, metrics)), rules.minSize};
}

}  // namespace engine
