// The screen pictures: the VGA palette, backgrounds as one shape for each colour, box-drawing
// characters and shades drawn as lines and dots, and the other glyphs as XML text.
#include "screen_svg.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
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

// The pieces of the shape drawn with the fill, as "M x y h width v height h -width".
std::set<std::string> pieces(const std::string& svg, const std::string& fill) {
  std::set<std::string> found;
  const std::string start = "<path fill=\"" + fill + "\" d=\"";
  const std::size_t at = svg.find(start);
  if (at == std::string::npos) return found;
  std::stringstream d(
      svg.substr(at + start.size(), svg.find('"', at + start.size()) - at - start.size()));
  for (std::string piece; std::getline(d, piece, 'z');) found.insert(piece);
  return found;
}

TEST(ScreenSvg, OneShapeForEachBackgroundAndGlyphsCellByCell) {
  Screen screen;
  // Row 1: "A&♥" in bright red on green, a blank, then "<" in white on green; the rest grey on
  // black (the console's starting colours).
  const std::uint8_t codes[] = {'A', '&', 3, ' ', '<'};
  for (int column = 1; column <= 5; ++column) {
    screen.at(1, column) = {codes[column - 1], static_cast<std::uint8_t>(column < 4 ? 12 : 15), 2};
  }
  std::string svg = screenSvg(screen, 1);

  EXPECT_NE(svg.find("width=\"736\" height=\"416\""), std::string::npos);
  EXPECT_NE(svg.find("<rect width=\"736\" height=\"416\" fill=\"#0000aa\"/>"), std::string::npos);
  // Drawn with crisp edges, so that no seam shows between neighbouring cells at any scale.
  EXPECT_NE(svg.find("<g shape-rendering=\"crispEdges\">\n<path fill=\"#000000\""),
            std::string::npos);
  EXPECT_EQ(pieces(svg, "#00aa00"), (std::set<std::string>{"M8 8h45v16h-45"}));
  // The black of row 1 after the green, and rows 2 to 25 as one block.
  EXPECT_EQ(pieces(svg, "#000000"),
            (std::set<std::string>{"M53 8h675v16h-675", "M8 24h720v384h-720"}));
  EXPECT_EQ(count(svg, "<path "), 2);
  EXPECT_NE(svg.find("<text x=\"8 17 26\" y=\"20\" fill=\"#ff5555\">A&amp;\u2665</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("<text x=\"44\" y=\"20\" fill=\"#ffffff\">&lt;</text>"), std::string::npos);
  EXPECT_EQ(count(svg, "<text "), 2);
}

TEST(ScreenSvg, TwentyFourRowsLeaveOutTheLast) {
  Screen screen;
  screen.at(25, 1).character = 'Z';
  std::string svg = screenSvg(screen, 4, 24);
  EXPECT_NE(svg.find("width=\"736\" height=\"400\""), std::string::npos);
  EXPECT_EQ(pieces(svg, "#000000"), (std::set<std::string>{"M8 8h720v384h-720"}));
  EXPECT_EQ(count(svg, "<path "), 1);
  EXPECT_EQ(count(svg, "<text "), 0);
}

// A card as the table shows it: black frame on grey, on a green table with a green border.
TEST(ScreenSvg, ACardIsOneShapeAndItsFrameLinesMeetAtTheCorners) {
  Screen screen;
  for (ScreenCell& cell : screen.cells) cell = {' ', 15, 2};
  const char* rows[] = {"\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb",
                        "\xba        \xba",
                        "\xba        \xba",
                        "\xba        \xba",
                        "\xba        \xba",
                        "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc"};
  for (int row = 1; row <= 6; ++row) {
    for (int column = 1; column <= 10; ++column) {
      screen.at(row, column) = {static_cast<std::uint8_t>(rows[row - 1][column - 1]), 0, 7};
    }
  }
  std::string svg = screenSvg(screen, 2);
  EXPECT_EQ(pieces(svg, "#aaaaaa"), (std::set<std::string>{"M8 8h90v96h-90"}));
  EXPECT_TRUE(pieces(svg, "#00aa00").empty());
  // Two frames, each of four lines: the sides run unbroken from the top line to the bottom one.
  EXPECT_EQ(pieces(svg, "#000000"), (std::set<std::string>{
                                        "M10 13h86v1h-86",
                                        "M10 97h86v1h-86",
                                        "M10 13h1v85h-1",
                                        "M95 13h1v85h-1",
                                        "M14 17h78v1h-78",
                                        "M14 93h78v1h-78",
                                        "M14 17h1v77h-1",
                                        "M91 17h1v77h-1",
                                    }));
  EXPECT_EQ(count(svg, "<text "), 0);
}

// Each line runs from its side of the cell to where it meets the lines across it; the cell at
// row 1, column 1 spans x 8 to 17 and y 8 to 24.
TEST(ScreenSvg, BoxDrawingCharactersAreLinesAcrossTheirCell) {
  struct Case {
    std::uint8_t code;
    std::set<std::string> lines;
  };
  const Case cases[] = {
      {0xc4, {"M8 15h9v1h-9"}},                                                       // ─
      {0xb3, {"M12 8h1v16h-1"}},                                                      // │
      {0xc5, {"M8 15h9v1h-9", "M12 8h1v16h-1"}},                                      // ┼
      {0xda, {"M12 15h1v9h-1", "M12 15h5v1h-5"}},                                     // ┌
      {0xcd, {"M8 13h9v1h-9", "M8 17h9v1h-9"}},                                       // ═
      {0xc9, {"M10 13h7v1h-7", "M10 13h1v11h-1", "M14 17h3v1h-3", "M14 17h1v7h-1"}},  // ╔
      {0xce,
       {"M10 8h1v6h-1", "M14 8h1v6h-1", "M10 17h1v7h-1", "M14 17h1v7h-1", "M8 13h3v1h-3",
        "M8 17h3v1h-3", "M14 13h3v1h-3", "M14 17h3v1h-3"}},         // ╬
      {0xd1, {"M8 13h9v1h-9", "M8 17h9v1h-9", "M12 17h1v7h-1"}},    // ╤
      {0xd4, {"M12 8h1v10h-1", "M12 13h5v1h-5", "M12 17h5v1h-5"}},  // ╘
      {0xd6, {"M10 15h1v9h-1", "M14 15h1v9h-1", "M10 15h7v1h-7"}},  // ╓
      {0xd8, {"M12 8h1v16h-1", "M8 13h9v1h-9", "M8 17h9v1h-9"}},    // ╪
      {0xdb, {"M8 8h9v16h-9"}},                                     // █
      {0xdc, {"M8 16h9v8h-9"}},                                     // ▄
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.at(1, 1) = {c.code, 15, 0};
    std::string svg = screenSvg(screen, 0);
    EXPECT_EQ(pieces(svg, "#ffffff"), c.lines) << int{c.code};
    EXPECT_EQ(count(svg, "<text "), 0) << int{c.code};
  }
}

// The shades are dots of the foreground colour, a quarter, half or three quarters of them set, on
// a pattern that carries on from cell to cell.
TEST(ScreenSvg, ShadesAreDotsOfTheirColour) {
  Screen screen;
  screen.at(1, 1) = {0xb0, 4, 7};
  screen.at(1, 2) = {0xb0, 4, 7};
  screen.at(1, 3) = {0xb1, 4, 7};
  screen.at(1, 4) = {0xb2, 4, 7};
  std::string svg = screenSvg(screen, 0);
  const char* const patterns[] = {
      "<pattern id=\"shade1-4\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\">"
      "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#aa0000\"/></pattern>",
      "<pattern id=\"shade2-4\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\">"
      "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#aa0000\"/>"
      "<rect x=\"1\" y=\"1\" width=\"1\" height=\"1\" fill=\"#aa0000\"/></pattern>",
      "<pattern id=\"shade3-4\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\">"
      "<rect x=\"0\" y=\"0\" width=\"2\" height=\"1\" fill=\"#aa0000\"/>"
      "<rect x=\"0\" y=\"1\" width=\"1\" height=\"1\" fill=\"#aa0000\"/></pattern>",
  };
  for (const char* pattern : patterns) EXPECT_NE(svg.find(pattern), std::string::npos) << pattern;
  EXPECT_EQ(pieces(svg, "url(#shade1-4)"), (std::set<std::string>{"M8 8h18v16h-18"}));
  EXPECT_EQ(pieces(svg, "url(#shade2-4)"), (std::set<std::string>{"M26 8h9v16h-9"}));
  EXPECT_EQ(pieces(svg, "url(#shade3-4)"), (std::set<std::string>{"M35 8h9v16h-9"}));
  EXPECT_EQ(pieces(svg, "#aaaaaa"), (std::set<std::string>{"M8 8h36v16h-36"}));
  EXPECT_EQ(count(svg, "<text "), 0);
}

}  // namespace
}  // namespace cardvale
