// The PC's text colours as the SGR codes an ANSI terminal understands.
#include "platform/terminal/ansi_palette.h"

#include <gtest/gtest.h>

namespace cardvale {
namespace {

TEST(AnsiPalette, PcColoursMapToAnsiCodes) {
  struct Case {
    int pc;
    int foreground;
    int background;
  };
  const Case cases[] = {
      {0, 30, 40},    // black
      {1, 34, 44},    // blue
      {2, 32, 42},    // green
      {3, 36, 46},    // cyan
      {4, 31, 41},    // red
      {5, 35, 45},    // magenta
      {6, 33, 43},    // brown
      {7, 37, 47},    // light grey
      {8, 90, 100},   // dark grey
      {9, 94, 104},   // light blue
      {10, 92, 102},  // light green
      {11, 96, 106},  // light cyan
      {12, 91, 101},  // light red
      {13, 95, 105},  // light magenta
      {14, 93, 103},  // yellow
      {15, 97, 107},  // bright white
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foregroundSgr(c.pc), c.foreground) << "colour " << c.pc;
    EXPECT_EQ(backgroundSgr(c.pc), c.background) << "colour " << c.pc;
  }
}

}  // namespace
}  // namespace cardvale
