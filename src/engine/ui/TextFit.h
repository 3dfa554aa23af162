#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What a text shows in its rectangle: its lines, broken where needed, and the size it shows at.
struct FittedText {
  std::string lines;  // joined with '\n'
  int fontSize = 0;
};

struct TextFitRules {
  bool wrap = false;     // break lines at spaces to stay within the width
  bool bestFit = false;  // shrink the size until the lines fit the rectangle
  int minSize = 10;      // bestFit never goes below this
};

// Widths and heights in the rectangle's units, for a font size.
struct TextMetrics {
  std::function<float(std::string_view line, int fontSize)> lineWidth;
  std::function<float(int fontSize)> lineHeight;
};

// Breaks `text` at spaces into lines no wider than `width` (a word wider than
// that keeps a line of its own; '\n' always breaks) and, with bestFit, takes
// the largest size from fontSize down to minSize at which the lines fit
// `width` x `height`; when none fits, minSize.
FittedText FitText(std::string_view text, int fontSize, const TextFitRules& rules, float width,
                   float height, const TextMetrics& metrics);

}  // namespace engine
