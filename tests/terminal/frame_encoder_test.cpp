// The frame encoder: what a terminal is sent for a first frame and for small changes after it.
#include "platform/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace cardvale {
namespace {

const std::string kBegin = "\x1b[?2026h";
const std::string kEnd = "\x1b[?2026l";
const std::string kHide = "\x1b[?25l";
const std::string kShow = "\x1b[?25h";

class FrameEncoderTest : public ::testing::Test {
 protected:
  // Encodes the screen as it stands now.
  std::string send(bool cursorVisible = false, int cursorRow = 1, int cursorColumn = 1,
                   int border = 0, int visibleRows = 25) {
    return encoder.encode(Frame{screen, cursorRow, cursorColumn, cursorVisible, border},
                          visibleRows);
  }
  void put(int row, int column, std::uint8_t character, std::uint8_t fg, std::uint8_t bg) {
    screen.at(row, column) = ScreenCell{character, fg, bg};
  }

  Screen screen{};
  FrameEncoder encoder;
};

// A full repaint of the blank grey-on-black screen, row by row.
std::string blankRepaint(int border, int rows) {
  std::string out = kBegin + kHide + "\x1b[37;4" + std::to_string(border) + "m\x1b[2J";
  for (int row = 1; row <= rows; ++row) {
    out += row == 1 ? "\x1b[H" : "\x1b[" + std::to_string(row) + "H";
    if (row == 1 && border != 0) out += "\x1b[40m";
    out += std::string(80, ' ');
  }
  return out + kEnd;
}

TEST_F(FrameEncoderTest, FirstFrameClearsToTheBorderAndPaintsEveryCell) {
  EXPECT_EQ(send(), blankRepaint(0, 25));
}

TEST_F(FrameEncoderTest, UnchangedFrameSendsNothing) {
  send();
  EXPECT_EQ(send(), "");
}

TEST_F(FrameEncoderTest, SmallChangesSendOnlyTheChangedCells) {
  struct Cell {
    int row, column;
    std::uint8_t character, fg, bg;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    std::string bytes;
  };
  const Case cases[] = {
      {"one cell", {{5, 10, 'X', 15, 2}}, "\x1b[5;10H\x1b[97;42mX"},
      {"a run in one colour",
       {{5, 10, 'X', 15, 2}, {5, 11, 'Y', 15, 2}},
       "\x1b[5;10H\x1b[97;42mXY"},
      {"a gap on the row moves forward",
       {{5, 10, 'X', 15, 2}, {5, 11, 'Y', 15, 2}, {5, 15, 'Z', 15, 2}},
       "\x1b[5;10H\x1b[97;42mXY\x1b[3CZ"},
      {"a one-cell gap",
       {{5, 10, 'X', 15, 2}, {5, 12, 'Z', 15, 2}},
       "\x1b[5;10H\x1b[97;42mX\x1b[CZ"},
      {"only the foreground changes",
       {{5, 10, 'A', 15, 2}, {5, 11, 'B', 4, 2}},
       "\x1b[5;10H\x1b[97;42mA\x1b[31mB"},
      {"only the background changes",
       {{5, 10, 'A', 0, 7}, {5, 11, 'B', 0, 1}},
       "\x1b[5;10H\x1b[30;47mA\x1b[44mB"},
      {"a run on another row",
       {{5, 79, 'A', 7, 0}, {5, 80, 'B', 7, 0}, {6, 1, 'C', 7, 0}},
       "\x1b[5;79H\x1b[37;40mAB\x1b[6HC"},
      {"first cell of the screen", {{1, 1, 'Q', 7, 0}}, "\x1b[H\x1b[37;40mQ"},
      {"glyphs in UTF-8",
       {{3, 1, 3, 4, 7}, {3, 2, 201, 0, 7}, {3, 3, 156, 0, 7}, {3, 4, 176, 0, 7}},
       "\x1b[3H\x1b[31;47m♥\x1b[30m╔£░"},
      {"blank codes", {{3, 1, 0, 7, 1}, {3, 2, 255, 7, 1}}, "\x1b[3H\x1b[37;44m  "},
  };
  for (const Case& c : cases) {
    screen = Screen{};
    encoder = FrameEncoder{};
    send();
    for (const Cell& cell : c.cells) put(cell.row, cell.column, cell.character, cell.fg, cell.bg);
    EXPECT_EQ(send(), kBegin + c.bytes + kEnd) << c.what;
  }
}

TEST_F(FrameEncoderTest, ShortGapsAreWrittenAgainInsteadOfSkipped) {
  // Row 5 in white on green: a blank and two box glyphs (three bytes each) between changes.
  for (int column = 1; column <= kColumns; ++column) put(5, column, ' ', 15, 2);
  put(5, 14, 205, 15, 2);
  put(5, 15, 205, 15, 2);
  send();
  put(5, 10, 'X', 15, 2);
  put(5, 12, 'Y', 15, 2);  // one blank between: one byte against three for the move
  put(5, 13, 'Z', 15, 2);  // two glyphs between: six bytes against four for the move
  put(5, 16, 'W', 15, 2);
  put(5, 20, 'V', 4, 2);  // three blanks between, against four bytes for the move
  put(5, 24, 'U', 4, 2);  // three blanks, but in another foreground: moved over
  EXPECT_EQ(send(), kBegin + "\x1b[5;10H\x1b[97;42mX YZ\x1b[2CW   \x1b[31mV\x1b[3CU" + kEnd);
}

TEST_F(FrameEncoderTest, VisibleCursorStandsAtTheConsoleCursor) {
  send();
  put(23, 24, 'A', 7, 0);
  EXPECT_EQ(send(true, 23, 25), kBegin + "\x1b[23;24H\x1b[37;40mA" + kShow + kEnd);
  // Only the cursor moves: it is hidden while the frame is drawn and shown at its new place.
  EXPECT_EQ(send(true, 23, 26), kBegin + kHide + "\x1b[23;26H" + kShow + kEnd);
  EXPECT_EQ(send(false, 23, 26), kBegin + kHide + kEnd);
  EXPECT_EQ(send(false, 10, 10), "");
}

// At a wait for a key the hidden cursor is parked at the question, where a screen reader looks:
// moved there after the cells, never shown, and moved again only when the question moves.
TEST_F(FrameEncoderTest, ParkedCursorStandsHiddenAtTheQuestion) {
  const auto parked = [&](int row, int column) {
    Frame frame{screen, row, column, false, 0};
    frame.cursorParked = true;
    return encoder.encode(frame, 25);
  };
  send();
  put(9, 2, 'P', 10, 2);
  EXPECT_EQ(parked(9, 56), kBegin + "\x1b[9;2H\x1b[92;42mP\x1b[53C" + kEnd);
  EXPECT_EQ(parked(9, 56), "");
  EXPECT_EQ(parked(11, 71), kBegin + "\x1b[11;71H" + kEnd);
  // Shown for a line typed, it stands where the typing goes, and is hidden again after.
  EXPECT_EQ(send(true, 13, 3), kBegin + "\x1b[13;3H" + kShow + kEnd);
  EXPECT_EQ(parked(11, 71), kBegin + kHide + "\x1b[11;71H" + kEnd);
}

TEST_F(FrameEncoderTest, TwentyFourRowsLeaveRowTwentyFiveOut) {
  EXPECT_EQ(send(false, 1, 1, 0, 24), blankRepaint(0, 24));
  put(25, 1, 'X', 7, 0);
  EXPECT_EQ(send(false, 1, 1, 0, 24), "");
  // A cursor on row 25 stands on the last row there is.
  EXPECT_EQ(send(true, 25, 3, 0, 24), kBegin + "\x1b[24;3H" + kShow + kEnd);
}

TEST_F(FrameEncoderTest, BorderChangeResizeAndForgetRepaintInFull) {
  send();
  EXPECT_EQ(send(false, 1, 1, 2), blankRepaint(2, 25));
  EXPECT_EQ(send(false, 1, 1, 2, 24), blankRepaint(2, 24));
  encoder.forget();
  EXPECT_EQ(send(false, 1, 1, 2, 24), blankRepaint(2, 24));
}

TEST_F(FrameEncoderTest, TooSmallAsksForMoreThenTheGridComesBackInFull) {
  send();
  std::string page = encoder.encodeTooSmall(20, 60);
  EXPECT_NE(page.find("at least 80 columns by 24 rows"), std::string::npos);
  EXPECT_NE(page.find("60 by 20"), std::string::npos);
  EXPECT_EQ(page.find(std::string(61, 'x')), std::string::npos);
  EXPECT_EQ(send(), blankRepaint(0, 25));
}

TEST_F(FrameEncoderTest, TooSmallPageIsCutToTheWindow) {
  std::string page = encoder.encodeTooSmall(2, 10);
  EXPECT_NE(page.find("\x1b[1HCardvale n"), std::string::npos);
  EXPECT_NE(page.find("\x1b[2HThis one h"), std::string::npos);
  EXPECT_EQ(page.find("\x1b[3H"), std::string::npos);
}

}  // namespace
}  // namespace cardvale
