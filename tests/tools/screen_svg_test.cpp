// The screen pictures: the VGA palette, runs of backgrounds and glyphs, and the code page 437
// glyphs as XML text.
#include "screen_svg.h"

#include <gtest/gtest.h>

#include <string>

namespace cardvale {
namespace {

TEST(ScreenSvg, VgaTextPalette) {
  const char* const expected[16] = {
      "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
      "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
  };
  for (int color = 0; color < 16; ++color) EXPECT_STREQ(vgaColor(color), expected[color]) << color;
}

// Counts the occurrences of the text in the picture.
int count(const std::string& svg, const std::string& text) {
  int n = 0;
  for (auto at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1)) ++n;
  return n;
}

TEST(ScreenSvg, BackgroundsAndGlyphsGoInRunsPlacedCellByCell) {
  Screen screen;
  // Row 1: "A&♥" in bright red on green, a blank, then "<" in white on green; the rest grey on
  // black (the console's starting colours).
  const std::uint8_t codes[] = {'A', '&', 3, ' ', '<'};
  for (int column = 1; column <= 5; ++column) {
    screen.at(1, column) = {codes[column - 1], static_cast<std::uint8_t>(column < 4 ? 12 : 15), 2};
  }
  std::string svg = screenSvg(screen, 1);

  EXPECT_NE(svg.find("width=\"736\" height=\"416\""), std::string::npos);
  EXPECT_NE(svg.find("<rect width=\"100%\" height=\"100%\" fill=\"#0000aa\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"8\" y=\"8\" width=\"45\" height=\"16\" fill=\"#00aa00\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"53\" y=\"8\" width=\"675\" height=\"16\" fill=\"#000000\"/>"),
            std::string::npos);
  // Every other row is one black run; only row 1 holds glyphs.
  EXPECT_EQ(count(svg, "<rect "), 1 + 2 + 24);
  EXPECT_NE(svg.find("<text x=\"8 17 26\" y=\"20\" fill=\"#ff5555\">A&amp;\u2665</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("<text x=\"44\" y=\"20\" fill=\"#ffffff\">&lt;</text>"), std::string::npos);
  EXPECT_EQ(count(svg, "<text "), 2);
}

TEST(ScreenSvg, TwentyFourRowsLeaveOutTheLast) {
  Screen screen;
  screen.at(25, 1).character = 'Z';
  std::string svg = screenSvg(screen, 0, 24);
  EXPECT_NE(svg.find("width=\"736\" height=\"400\""), std::string::npos);
  EXPECT_EQ(count(svg, "<rect "), 1 + 24);
  EXPECT_EQ(count(svg, "<text "), 0);
}

}  // namespace
}  // namespace cardvale
