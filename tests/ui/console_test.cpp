/*
 * Checks the console against a headless platform: keys, date and clock are scripted through the
 * platform, and results are read from the screen cells, the cursor and the pending-scroll flag.
 * The printing tests rest on one rule: an item of at most 80 characters that would cross the row's
 * end starts on the next row, and a longer one wraps. Filling row 24 leaves a scroll owed, which
 * is carried out only when more output comes. Two exhaustive tests compare whole screens with an
 * expectation built separately from the console's own printing.
 */
#include "ui/console.h"

#include <gtest/gtest.h>

#include <string>

#include "core/run_error.h"
#include "platform/headless_platform.h"
#include "support/screen_rows.h"

namespace cardvale {
namespace {

using testing::rowColors;
using testing::rowText;
using testing::rowTrimmed;

// Gives each test a cleared screen in text mode, black on light grey, which rowColors shows as
// 0/7. The platform is declared before the console because members are built in that order and the
// console's constructor takes it.
class ConsoleTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Console console{platform};

  void SetUp() override {
    console.setTextMode();
    console.setColors(color::kBlack, color::kLightGray);
    console.clearScreen();
  }
  // A lettered screen with the cursor at row, column, or with a scroll owed at row 24, and the
  // colours of the item to come.
  void startAt(int row, int column, bool pending) {
    // The screen is rebuilt in the same colours each time, so that it equals the snapshots the
    // tests take. Yellow on cyan, 14/3, comes last: it must colour only the item under test and
    // the row that an owed scroll brings in.
    console.setColors(color::kBlack, color::kLightGray);
    console.clearScreen();
    fillRowsWithLetters();
    if (pending) {
      // Eighty characters from column 1 fill row 24, leaving the cursor at row 24, column 1 with
      // the scroll owed. The row and column arguments play no part here, so callers pass 24 and 1.
      console.moveCursor(Row{24}, Column{1});
      console.printText(std::string(80, 'X'));
    } else {
      console.moveCursor(Row{row}, Column{column});
    }
    console.setColors(color::kYellow, color::kCyan);
  }
  // Fills every row with its own letter, so a scroll shows where each row went.
  void fillRowsWithLetters() {
    for (int row = 1; row <= 25; ++row) {
      console.moveCursor(Row{row}, Column{1});
      console.printBlanks(0);
      // 79 characters, not 80: a full row would wrap, and on row 24 it would leave a scroll owed.
      // Row 1 gets A, row 24 X and row 25 Y.
      console.printText(std::string(79, static_cast<char>('A' + row - 1)));
    }
  }
};

TEST_F(ConsoleTest, EightyOneBlanksRunOntoTheNextRow) {
  console.moveCursor(Row{9}, Column{1});
  console.setColors(color::kLightGreen, color::kGreen);
  // At 81 characters the item is longer than a row, so it wraps where it stands: 80 cells on row 9
  // and one on row 10. The other 79 cells of row 10 keep the colours of the clear.
  console.printText(std::string(81, ' '));
  EXPECT_EQ(rowColors(console.screen(), 9), "10/2*80");
  EXPECT_EQ(rowColors(console.screen(), 10), "10/2*1 0/7*79");
  EXPECT_EQ(console.cursorRow().value, 10);
  EXPECT_EQ(console.cursorColumn().value, 2);
  console.endLine();
  EXPECT_EQ(console.cursorRow().value, 11);
  EXPECT_EQ(console.cursorColumn().value, 1);
}

TEST_F(ConsoleTest, FullRowsFollowEachOtherWithoutAnEmptyRow) {
  // The cursor moves to row 2 as soon as the 80th cell is filled, so the next item starts there
  // and no row is skipped.
  console.printText(std::string(80, 'x'));
  EXPECT_EQ(console.cursorRow().value, 2);
  EXPECT_EQ(console.cursorColumn().value, 1);
  console.printText(std::string(80, 'y'));
  EXPECT_EQ(rowText(console.screen(), 1), std::string(80, 'x'));
  EXPECT_EQ(rowText(console.screen(), 2), std::string(80, 'y'));
  EXPECT_EQ(console.cursorRow().value, 3);
}

TEST_F(ConsoleTest, FitRuleMovesAnItemThatWouldNotEndOnTheRow) {
  struct Case {
    int column;
    int endRow;
    int startColumn;
  };
  // Five characters from column 77 would end at 81, so the item moves to row 2, column 1; from
  // column 76 they end at 80 and stay.
  const Case cases[] = {{77, 2, 1}, {76, 1, 76}};
  for (const Case& c : cases) {
    console.clearScreen();
    console.moveCursor(Row{1}, Column{c.column});
    console.printText("abcde");
    int row = c.endRow;
    EXPECT_EQ(rowText(console.screen(), row).substr(static_cast<std::size_t>(c.startColumn - 1), 5),
              "abcde")
        << c.column;
  }
  // An item longer than a row starts where the cursor is and wraps.
  console.clearScreen();
  console.moveCursor(Row{3}, Column{70});
  // Columns 70 to 80 take 11 of the 85 characters, and the other 74 go on row 4.
  console.printText(std::string(85, 'z'));
  EXPECT_EQ(rowTrimmed(console.screen(), 3), std::string(69, ' ') + std::string(11, 'z'));
  EXPECT_EQ(rowTrimmed(console.screen(), 4), std::string(74, 'z'));
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRowsOneTo24Only) {
  fillRowsWithLetters();
  console.setColors(color::kWhite, color::kGreen);
  console.moveCursor(Row{24}, Column{5});
  console.endLine();
  EXPECT_EQ(rowText(console.screen(), 1)[0], 'B');
  EXPECT_EQ(rowText(console.screen(), 23)[0], 'X');
  // The row scrolled in takes the colours current at the line end, white on green, not those of
  // the rows around it. Row 25 lies outside the scroll and keeps its Y.
  EXPECT_EQ(rowColors(console.screen(), 24), "15/2*80");
  EXPECT_EQ(rowText(console.screen(), 24), std::string(80, ' '));
  EXPECT_EQ(rowText(console.screen(), 25)[0], 'Y');
  EXPECT_EQ(console.cursorRow().value, 24);
  EXPECT_EQ(console.cursorColumn().value, 1);
}

TEST_F(ConsoleTest, AScrollOwedAtRow24Column80WaitsForTheNextOutput) {
  fillRowsWithLetters();
  console.moveCursor(Row{24}, Column{1});
  console.printText(std::string(80, '*'));
  EXPECT_TRUE(console.wrapPending());
  EXPECT_EQ(rowText(console.screen(), 1)[0], 'A');
  EXPECT_EQ(rowText(console.screen(), 24), std::string(80, '*'));
  // The owed scroll runs before the character is written, so the stars move up to row 23 and the
  // new text starts a blank row 24.
  console.printText("n");
  EXPECT_EQ(rowText(console.screen(), 1)[0], 'B');
  EXPECT_EQ(rowText(console.screen(), 23), std::string(80, '*'));
  EXPECT_EQ(rowTrimmed(console.screen(), 24), "n");

  // A cursor move drops a pending scroll.
  console.moveCursor(Row{24}, Column{1});
  console.printText(std::string(80, '#'));
  console.moveCursor(Row{1}, Column{1});
  EXPECT_FALSE(console.wrapPending());
  EXPECT_EQ(rowText(console.screen(), 24), std::string(80, '#'));
}

TEST_F(ConsoleTest, AnItemThatEndsOnItsRowFillsItsCellsAndMovesTheCursor) {
  // Every start cell, short and row-filling lengths, with and without a scroll owed; the
  // expected screen is built from the rule alone, cell by cell.
  fillRowsWithLetters();
  // Three starting points for the expected screens: the lettered rows, the same with row 24 full
  // and its scroll owed, and that screen after the scroll. The row scrolled in is 14/3 because
  // startAt sets those colours before the item is printed.
  const Screen letters = console.screen();
  console.moveCursor(Row{24}, Column{1});
  console.printText(std::string(80, 'X'));
  const Screen owed = console.screen();
  Screen scrolled = owed;
  for (int row = 1; row < 24; ++row) {
    for (int column = 1; column <= 80; ++column)
      scrolled.at(row, column) = owed.at(row + 1, column);
  }
  for (int column = 1; column <= 80; ++column) scrolled.at(24, column) = ScreenCell{' ', 14, 3};
  // Exactly 80 characters, enough for the longest item. The codes above 127 show that a character
  // reaches its cell as an unsigned byte.
  const std::string text = "0123456789" + std::string(70, '\xdb');
  for (bool pending : {false, true}) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // A scroll is owed only with the cursor at row 24, column 1, so the pending round has that
        // one start cell.
        if (pending && (row != 24 || column != 1)) continue;
        // The cells left from the start column to the row's end, both included: 5 at column 76.
        // Lengths up to this never trigger the move to the next row; near column 80, room - 2 can
        // be negative and is skipped.
        const int room = 81 - column;
        for (int length : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, room - 2, room - 1, room}) {
          if (length < 0 || length > room) continue;
          startAt(row, column, pending);
          console.printText(std::string_view(text).substr(0, static_cast<std::size_t>(length)));

          // An empty item puts out nothing, so an owed scroll stays owed and the screen stays as
          // it was; one character is enough to carry it out.
          Screen expected = !pending ? letters : length == 0 ? owed : scrolled;
          for (int i = 0; i < length; ++i) {
            const auto character = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
            expected.at(row, column + i) = ScreenCell{character, 14, 3};
          }
          int endRow = row;
          int endColumn = column + length;
          bool endPending = pending && length == 0;
          // Filling column 80 wraps the cursor to column 1 of the next row. From rows 24 and 25 it
          // goes to row 24 with a scroll owed, so even an item ending at row 25, column 80 leaves
          // the cursor on row 24.
          if (endColumn > 80) {
            endColumn = 1;
            endPending = row >= 24;
            endRow = row >= 24 ? 24 : row + 1;
          }
          const std::string where = std::to_string(row) + "," + std::to_string(column) + " +" +
                                    std::to_string(length) + (pending ? " owed" : "");
          ASSERT_TRUE(console.screen() == expected) << where;
          ASSERT_EQ(console.cursorRow().value, endRow) << where;
          ASSERT_EQ(console.cursorColumn().value, endColumn) << where;
          ASSERT_EQ(console.wrapPending(), endPending) << where;
        }
      }
    }
  }
}

// The console's print rule one character at a time: what whole items and whole rows at once
// must agree with.
struct CharacterModel {
  // The test fills these four fields in this order from the console's state after startAt. The
  // cells written below have the fixed colours 14/3, so the model agrees only while those are the
  // current ones.
  Screen screen;
  int row;
  int column;
  bool pending;

  void scroll() {
    // Rows are copied from the top down, so each source row is read before it is overwritten. Row
    // 25 takes no part.
    for (int r = 1; r < 24; ++r) {
      for (int c = 1; c <= 80; ++c) screen.at(r, c) = screen.at(r + 1, c);
    }
    for (int c = 1; c <= 80; ++c) screen.at(24, c) = ScreenCell{' ', 14, 3};
  }
  // Settles an owed scroll before writing, then moves the cursor on. Filling column 80 of row 24
  // or 25 only marks the next scroll as owed; it does not run it.
  void put(char character) {
    if (pending) scroll();
    pending = false;
    screen.at(row, column) = ScreenCell{static_cast<std::uint8_t>(character), 14, 3};
    if (++column <= 80) return;
    column = 1;
    pending = row >= 24;
    row = row >= 24 ? 24 : row + 1;
  }
  void print(const std::string& text) {
    // The fit rule. Eighty characters at column 2 would end at 81 and move to the next row, while
    // 81 characters are longer than a row and start at column 2. Moving on from row 24 or 25
    // scrolls at once, because the item needs a blank row 24.
    if (text.size() <= 80 && column + static_cast<int>(text.size()) - 1 > 80) {
      if (pending) scroll();
      pending = false;
      column = 1;
      if (row >= 24) scroll();
      row = row >= 24 ? 24 : row + 1;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      put(text[i]);
      if (pending && i + 1 < text.size()) {
        scroll();
        pending = false;
      }
    }
  }
};

TEST_F(ConsoleTest, ItemsAcrossRowsAgreeWithPrintingCharacterByCharacter) {
  std::string text;
  // The alphabet does not divide a row evenly: the 81st character is a c, not an a, so wrapped
  // rows differ from one another and a lost or doubled row shows up.
  for (int i = 0; i < 250; ++i) text += static_cast<char>('a' + i % 26);
  for (bool pending : {false, true}) {
    for (int row : {1, 2, 23, 24, 25}) {
      for (int column = 1; column <= 80; ++column) {
        if (pending && (row != 24 || column != 1)) continue;
        // The lengths lie around one and two full rows, where wrapping changes. From row 24,
        // column 1 with nothing owed, 161 characters fill two rows, scroll twice and end at column
        // 2.
        for (int length : {0, 1, 2, 79, 80, 81, 82, 85, 159, 160, 161, 200, 250}) {
          startAt(row, column, pending);
          CharacterModel model{console.screen(), console.cursorRow().value,
                               console.cursorColumn().value, console.wrapPending()};
          const std::string item = text.substr(0, static_cast<std::size_t>(length));
          console.printText(item);
          model.print(item);
          const std::string where = std::to_string(row) + "," + std::to_string(column) + " +" +
                                    std::to_string(length) + (pending ? " owed" : "");
          ASSERT_TRUE(console.screen() == model.screen) << where;
          ASSERT_EQ(console.cursorRow().value, model.row) << where;
          ASSERT_EQ(console.cursorColumn().value, model.column) << where;
          ASSERT_EQ(console.wrapPending(), model.pending) << where;
        }
      }
    }
  }
}

TEST_F(ConsoleTest, ClearScreenTakesTheCurrentColoursOnAllRows) {
  // An absent colour leaves the current one alone, so the foreground is still the black from SetUp
  // and the rows read 0/2.
  console.setColors(std::nullopt, color::kGreen);
  console.clearScreen();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowColors(console.screen(), row), "0/2*80");
  EXPECT_EQ(console.cursorRow().value, 1);
}

TEST_F(ConsoleTest, ArgumentsOutOfRangeFailWithCode5) {
  struct Case {
    const char* name;
    void (*call)(Console&);
  };
  // The colour cases fail already in Color::fromNumber, before setColors runs; the cursor and
  // blank cases fail in the console's own methods.
  const Case cases[] = {
      {"row 26", [](Console& c) { c.moveCursor(Row{26}, Column{1}); }},
      {"column 81", [](Console& c) { c.moveCursor(Row{1}, Column{81}); }},
      {"row 0", [](Console& c) { c.moveCursor(Row{0}, Column{1}); }},
      {"foreground 32", [](Console& c) { c.setColors(Color::fromNumber(32)); }},
      {"background 16", [](Console& c) { c.setColors(std::nullopt, Color::fromNumber(16)); }},
      {"border -1",
       [](Console& c) { c.setColors(std::nullopt, std::nullopt, Color::fromNumber(-1)); }},
      {"80 blanks", [](Console& c) { c.printBlanks(80); }},
  };
  for (const Case& c : cases) {
    try {
      c.call(console);
      ADD_FAILURE() << c.name << " did not fail";
    } catch (const RunError& error) {
      EXPECT_EQ(error.code, 5) << c.name;
    }
  }
}

// A number becomes a colour only from 0 to 15; the console's colours read back as they were set,
// a background of 8 to 15 as its 0 to 7.
TEST(ColorTest, OnlyTheSixteenNumbersAreColours) {
  for (int number = -1; number <= 16; ++number) {
    if (number < 0 || number > 15) {
      EXPECT_THROW(Color::fromNumber(number), RunError) << number;
      continue;
    }
    HeadlessPlatform platform;
    Console console{platform};
    const Color colour = Color::fromNumber(number);
    console.setColors(colour, colour, colour);
    EXPECT_EQ(console.foreground(), colour) << number;
    // Only the low three bits of a background are kept: 12 reads back as 4, while the foreground
    // and border stay 12.
    EXPECT_EQ(console.background().number(), number & 7) << number;
    EXPECT_EQ(console.border(), colour) << number;
  }
}

TEST_F(ConsoleTest, LineEntryEchoesEditsAndParses) {
  struct Case {
    std::string typed;
    float number;
    std::string text;
  };
  // A comma ends the value unless it stands inside quotes, which are themselves dropped. Leading
  // blanks go and trailing ones stay. A number is read as far as it makes sense, so "12abc" gives
  // 12, and text without a leading number gives 0.
  const Case cases[] = {
      {"12abc", 12, "12abc"},
      {"abc", 0, "abc"},
      {"", 0, ""},
      {"1,000", 1, "1"},
      {"-5", -5, "-5"},
      {"2.5e1", 25, "2.5e1"},
      {"  7", 7, "7"},
      {"  Bob", 0, "Bob"},
      {"Smith, John", 0, "Smith"},
      {"\"Smith, John\"", 0, "Smith, John"},
      {"Bob  ", 0, "Bob  "},
  };
  for (const Case& c : cases) {
    // Each input call uses up one typed line, so the line is typed again for the text reading.
    platform.typeLine(c.typed);
    EXPECT_EQ(console.inputNumber(">", false), c.number) << c.typed;
    platform.typeLine(c.typed);
    EXPECT_EQ(console.inputText(">", false), c.text) << c.typed;
  }
}

TEST_F(ConsoleTest, PromptWithQuestionMarkThenEchoAndLineEnd) {
  console.moveCursor(Row{5}, Column{1});
  platform.typeLine("Ann");
  // The second argument adds "? " after the prompt; with false, the typed text follows the prompt
  // directly. Enter ends the line, which puts the cursor at the start of row 6.
  EXPECT_EQ(console.inputText(" Enter your name:", true), "Ann");
  EXPECT_EQ(rowTrimmed(console.screen(), 5), " Enter your name:? Ann");
  EXPECT_EQ(console.cursorRow().value, 6);
  EXPECT_EQ(console.cursorColumn().value, 1);
}

TEST_F(ConsoleTest, BackspaceAndEscEraseFromTheLine) {
  console.moveCursor(Row{3}, Column{1});
  // Backspace on an empty line does nothing; Esc after five characters erases all five cells.
  platform.typeKeys("\b");
  platform.typeKeys("hello\x1b");
  // Left on the emptied line has no effect and does not eat into the prompt. After "ok!", the Left
  // and Up keys together take off just the exclamation mark.
  platform.typeKey(Key{0, scan::kLeft});
  platform.typeKeys("ok!");
  platform.typeKey(Key{0, scan::kLeft});
  platform.typeKey(Key{0, scan::kUp});
  platform.typeLine("");
  EXPECT_EQ(console.inputText("$", false), "ok");
  EXPECT_EQ(rowTrimmed(console.screen(), 3), "$ok");
}

TEST_F(ConsoleTest, EraseGoesBackFromColumn1ToTheRowAbove) {
  console.moveCursor(Row{2}, Column{78});
  // The prompt is at column 78, a and b at 79 and 80, c and d on row 3. Three backspaces remove d,
  // c and b, the last of them crossing back to row 2, column 80.
  platform.typeKeys("abcd\b\b\b");
  platform.typeLine("");
  EXPECT_EQ(console.inputText(">", false), "a");
  EXPECT_EQ(rowText(console.screen(), 2).substr(77), ">a ");
  EXPECT_EQ(rowText(console.screen(), 3)[0], ' ');
}

TEST_F(ConsoleTest, LineEntryKeepsAtMost255Characters) {
  // Characters past the 255th are dropped, and Enter still ends the line.
  platform.typeLine(std::string(300, 'k'));
  EXPECT_EQ(console.inputText("", false), std::string(255, 'k'));
}

TEST_F(ConsoleTest, PollKeyGivesOneOrTwoCharacters) {
  EXPECT_EQ(console.pollKey(), "");
  platform.typeKeys("c ");
  platform.typeKey(Key{0, scan::kUp});
  EXPECT_EQ(console.pollKey(), "c");
  EXPECT_EQ(console.pollKey(), " ");
  // A key without a character comes as a zero byte and its scan code. The string is built from a
  // list because a plain literal would end at the zero byte.
  EXPECT_EQ(console.pollKey(), std::string({'\0', '\x48'}));
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, RepeatedEmptyPollsWaitForAKeyInsteadOfSpinning) {
  EXPECT_EQ(console.pollKey(), "");
  // The second empty poll in a row blocks in the platform; the script has no key left.
  EXPECT_THROW(console.pollKey(), ScriptEnded);
  // Drawing between polls means the game is not waiting: the poll returns at once.
  console.printText("x");
  EXPECT_EQ(console.pollKey(), "");
  platform.typeKeys("k");
  EXPECT_EQ(console.pollKey(), "k");
  // The key read just before breaks the run of empty polls, so this one returns at once instead of
  // waiting.
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, DateAndClock) {
  platform.setDate(CalendarDate{2003, 1, 3});
  // Month, day, year, with one-digit months and days padded to two; the second date, with a day
  // above 12, settles the order.
  EXPECT_EQ(console.dateText(), "01-03-2003");
  platform.setDate(CalendarDate{2003, 12, 25});
  EXPECT_EQ(console.dateText(), "12-25-2003");
  platform.setClock(3600.5);
  // 3600.5 is exact in a float, so comparing for equality is sound.
  EXPECT_EQ(console.secondsSinceMidnight(), 3600.5f);
}

TEST_F(ConsoleTest, FirstTextModeClearsToGreyOnBlack) {
  // A console of its own is needed, because SetUp has already made the first setTextMode call on
  // the fixture's. That first call clears the screen and moves the cursor home; later ones must
  // leave colours and cursor alone.
  HeadlessPlatform other;
  Console fresh(other);
  fresh.moveCursor(Row{4}, Column{4});
  fresh.setTextMode();
  EXPECT_EQ(fresh.cursorRow().value, 1);
  EXPECT_EQ(rowColors(fresh.screen(), 1), "7/0*80");
  fresh.setColors(color::kBlue, color::kCyan);
  fresh.moveCursor(Row{2}, Column{2});
  fresh.setTextMode();  // already in text mode: nothing changes
  EXPECT_EQ(fresh.foreground().number(), 1);
  EXPECT_EQ(fresh.cursorRow().value, 2);
}

}  // namespace
}  // namespace cardvale
