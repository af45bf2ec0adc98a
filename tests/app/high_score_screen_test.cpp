/*
 * Checks the high score screen by comparing whole rows, characters and colours together. rowOf
 * reads a row of the console's grid into three strings, expectedRow builds the same form from a
 * list of segments, and the stream operator lays both out when they differ. The fixture gives each
 * test its own headless platform, a console in black on grey and a full board, whose entries a
 * test may replace before it draws.
 */
#include "app/high_score_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_error.h"
#include "platform/headless_platform.h"
#include "ui/colors.h"
#include "ui/console.h"

namespace cardvale {
namespace {

constexpr Color kGrey = color::kLightGray;

// Text printed from a column in one foreground colour.
struct Segment {
  // Counted from 1, as on the screen.
  int column;
  std::string text;
  int foreground;
};

// A row as its characters and, one hex digit a cell, its foreground and background colours.
struct ShownRow {
  // All three are 80 long, and index i stands for column i + 1.
  std::string text, foregrounds, backgrounds;
  bool operator==(const ShownRow&) const = default;
};

// GoogleTest prints a mismatch through this operator; the labels are padded so that a character
// and its colours line up.
std::ostream& operator<<(std::ostream& out, const ShownRow& row) {
  return out << "\n  text '" << row.text << "'\n  fg   " << row.foregrounds << "\n  bg   "
             << row.backgrounds;
}

ShownRow rowOf(const Screen& screen, int row) {
  ShownRow result;
  for (int column = 1; column <= kColumns; ++column) {
    const ScreenCell& cell = screen.at(row, column);
    result.text += static_cast<char>(cell.character);
    // One digit for each colour from 0 to 15 keeps the strings aligned: 4 gives '4' and 10 gives
    // 'a'.
    result.foregrounds += "0123456789abcdef"[cell.foreground];
    result.backgrounds += "0123456789abcdef"[cell.background];
  }
  return result;
}

// A cleared row (black on grey) with the segments written over it in order.
ShownRow expectedRow(const std::vector<Segment>& segments) {
  ShownRow row{std::string(kColumns, ' '), std::string(kColumns, '0'), std::string(kColumns, '7')};
  // A later segment replaces what an earlier one wrote, blanks included, but leaves the background
  // alone. A segment must end by column 80, since the indexing below is unchecked.
  for (const Segment& segment : segments) {
    const auto first = static_cast<std::size_t>(segment.column - 1);
    for (std::size_t i = 0; i < segment.text.size(); ++i) {
      row.text[first + i] = segment.text[i];
      row.foregrounds[first + i] = "0123456789abcdef"[segment.foreground];
    }
  }
  return row;
}

class HighScoreScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.setTextMode();
    // The summary screen before leaves black on grey.
    console.setColors(color::kBlack, kGrey);
    // Ranks index the entries directly, so they run from 1 to 20.
    for (std::size_t k = 1; k <= 20; ++k) board.entries[k] = {"Card Shark (2003)", 0};
  }

  // Declared before the console, which keeps a reference to it and so must be built after it and
  // destroyed first.
  HeadlessPlatform platform;
  Console console{platform};
  ScoreBoard board;
};

TEST_F(HighScoreScreenTest, DrawsTheTitleAndTwentyRows) {
  const std::string longName(50, 'L');  // reaches column 54; the score overwrites 45 to 54
  board.entries[1] = {"Ann (2003)", 1234.5f};
  board.entries[2] = {longName, -150};
  board.entries[20] = {"Bo (2003)", 7.5f};
  showHighScores(console, board);
  const Screen& screen = console.screen();

  EXPECT_EQ(rowOf(screen, 1), expectedRow({{1, " High Scores - most profitable sessions", 1}}));
  EXPECT_EQ(rowOf(screen, 2), expectedRow({}));
  EXPECT_EQ(rowOf(screen, 3), expectedRow({{1, " 1 ", 1},
                                           {5, "Ann (2003)", 4},
                                           {45,
                                            "\x9c"
                                            " 1,234.50",
                                            0}}));
  // The order of the segments matters here: 40 letters of the name remain in columns 5 to 44, and
  // the ten characters of the amount cover the rest.
  EXPECT_EQ(rowOf(screen, 4), expectedRow({{1, " 2 ", 1},
                                           {5, longName, 4},
                                           {45,
                                            "\x9c"
                                            "  -150.00",
                                            0}}));
  // Rank k stands on row k + 2, so these are rows 5 to 21. A rank of one digit leaves column 4
  // blank and one of two digits fills it; the name starts at column 5 either way.
  for (int k = 3; k <= 19; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rowOf(screen, k + 2), expectedRow({{1, " " + std::to_string(k) + " ", 1},
                                                 {5, "Card Shark (2003)", 4},
                                                 {45,
                                                  "\x9c"
                                                  "     0.00",
                                                  0}}));
  }
  EXPECT_EQ(rowOf(screen, 22), expectedRow({{1, " 20 ", 1},
                                            {5, "Bo (2003)", 4},
                                            {45,
                                             "\x9c"
                                             "     7.50",
                                             0}}));
  // The table ends at row 22, and nothing may spill below it.
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(rowOf(screen, row), expectedRow({}));
  EXPECT_EQ(currentStep, 5090);
}

TEST_F(HighScoreScreenTest, ClearsWhatWasOnTheScreenBefore) {
  // Row 24 lies below the table, so only a clear can remove this text; on a higher row the table
  // itself might hide it.
  console.moveCursor(Row{24}, Column{1});
  console.printText("left over");
  showHighScores(console, board);
  EXPECT_EQ(rowOf(console.screen(), 24), expectedRow({}));
  EXPECT_EQ(console.background().number(), kGrey.number());
}

}  // namespace
}  // namespace cardvale
