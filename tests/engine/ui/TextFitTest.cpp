#include <gtest/gtest.h>

#include "engine/ui/TextFit.h"

namespace {

using engine::FitText;

// Every character is half the font size wide; a line is the font size high.
const engine::TextMetrics kMonospace{
    [](std::string_view line, int size) { return 0.5f * static_cast<float>(line.size() * size); },
    [](int size) { return static_cast<float>(size); }};

TEST(TextFit, WrapsAtSpacesKeepsLongWordsAndHonoursLineBreaks) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    const char* lines;
  };
  const Case cases[] = {
      {"Very Impressive!", 1000, true, "Very Impressive!"},
      {"Very Impressive!", 150, true, "Very\nImpressive!"},  // 10 a char: 160 is too wide
      {"Very Impressive!", 150, false, "Very Impressive!"},
      {"a b c d", 30, true, "a b\nc d"},
      {"Incomprehensibly long", 50, true, "Incomprehensibly\nlong"},
      {"one\ntwo three", 1000, true, "one\ntwo three"},
      {"  spaced   out ", 1000, true, "spaced out"},
      {"", 100, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::FittedText fitted = FitText(c.text, 20, {c.wrap, false, 10}, c.width, 1000, kMonospace);
    EXPECT_EQ(fitted.lines, c.lines);
    EXPECT_EQ(fitted.fontSize, 20);
  }
}

TEST(TextFit, BestFitTakesTheLargestSizeThatFitsAndStopsAtTheMinimum) {
  // 12 characters at 60 are 360 wide: too wide for 300, so shrink to 50 (300 wide).
  EXPECT_EQ(FitText("Righteous Di", 60, {false, true, 10}, 300, 100, kMonospace).fontSize, 50);
  // Two lines of 90 high fit at 45; the wider line, 9 characters, then needs 202.5 of 300.
  engine::FittedText wrapped =
      FitText("Righteous Distress", 60, {true, true, 10}, 300, 90, kMonospace);
  EXPECT_EQ(wrapped.fontSize, 45);
  EXPECT_EQ(wrapped.lines, "Righteous\nDistress");
  // Nothing fits a rectangle 1 unit high: the minimum size, still wrapped.
  EXPECT_EQ(FitText("So Good", 60, {true, true, 12}, 50, 1, kMonospace).fontSize, 12);
  // Already fitting text keeps its size.
  EXPECT_EQ(FitText("So Easy", 60, {true, true, 10}, 1000, 1000, kMonospace).fontSize, 60);
}

}  // namespace
