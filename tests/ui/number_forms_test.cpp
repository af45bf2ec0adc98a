/*
 * Pins down the text that floats turn into, both as strings and as rows printed on a headless
 * console. One table pairs values with their 7-digit and 15-digit forms and feeds the string tests
 * and the printing tests alike. Printing tests that loop clear the screen before each item,
 * because they read row 1 and count the cursor from column 1. A second table holds template
 * layouts, checked as strings only.
 */
#include "core/number_forms.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "platform/headless_platform.h"
#include "ui/console.h"
#include "ui/number_printing.h"

namespace cardvale {
namespace {

struct PrintCase {
  // The stored float counts, not the literal: 1.08f is 1.08000004291534 to fifteen digits, which
  // seven digits hide.
  float value;
  // Both forms start with a blank or a minus and end with one blank, which the string test strips
  // with pop_back; an entry without it would lose a digit there.
  const char* shortForm;  // printNumber's item
  const char* longForm;   // printLongNumber's item
};

// A fraction stays plain while its decimals fit the digit count, else it takes an exponent. With
// seven digits, .0000001 needs seven places and stays, while .000000015 needs nine and becomes
// 1.5E-8. With fifteen, 0.05f would need sixteen, hence 5.00000007450581E-2.
const PrintCase printCases[] = {
    {0.0f, " 0 ", " 0 "},
    {-0.0f, " 0 ", " 0 "},
    {5.0f, " 5 ", " 5 "},
    {1.08f, " 1.08 ", " 1.08000004291534 "},
    {-12.5f, "-12.5 ", "-12.5 "},
    {-0.25f, "-.25 ", "-.25 "},
    {0.05f, " .05 ", " 5.00000007450581E-2 "},
    {0.1f, " .1 ", " .100000001490116 "},
    {1.0f / 3.0f, " .3333333 ", " .333333343267441 "},
    {123.45f, " 123.45 ", " 123.449996948242 "},
    {9999999.0f, " 9999999 ", " 9999999 "},
    {12345678.0f, " 1.234568E+7 ", " 12345678 "},
    {0.0000001f, " .0000001 ", " 1.0000000116861E-7 "},
    {0.000000015f, " 1.5E-8 ", " 1.49999994647487E-8 "},
    {10000000000.0f, " 1E+10 ", " 10000000000 "},
    // A carry through every digit gives one more power of ten.
    {0.01f, " .01 ", " 9.99999977648258E-3 "},
    {100000000000.0f, " 1E+11 ", " 99999997952 "},
    {10000000.0f, " 1E+7 ", " 10000000 "},
    {-0.000000015f, "-1.5E-8 ", "-1.49999994647487E-8 "},
    {7.5f, " 7.5 ", " 7.5 "},
    {0.5f, " .5 ", " .5 "},
    {-999999.5f, "-999999.5 ", "-999999.5 "},
    // Eight digits: the short form rounds the half up.
    {1234567.5f, " 1234568 ", " 1234567.5 "},
    {5100.0f, " 5100 ", " 5100 "},
};

// The top row of the screen as plain characters.
std::string topRow(const Console& console) {
  std::string row;
  for (int column = 1; column <= kColumns; ++column) {
    row += static_cast<char>(console.screen().at(1, column).character);
  }
  return row;
}

// Fills the expected text to the full row, so that stray characters after the item fail the
// comparison too.
std::string padded(std::string text) {
  text.resize(kColumns, ' ');
  return text;
}

class PrintedNumber : public ::testing::Test {
 protected:
  PrintedNumber() { console.setTextMode(); }
  // Must stay declared before the console, which is built from it.
  HeadlessPlatform platform;
  Console console{platform};
};

TEST(FormatNumber, MatchesPrintFormsWithAndWithoutTrailingBlank) {
  for (const PrintCase& c : printCases) {
    std::string shortForm(c.shortForm);
    std::string longForm(c.longForm);
    shortForm.pop_back();
    longForm.pop_back();
    EXPECT_EQ(formatNumber(c.value, 7), shortForm) << c.value;
    EXPECT_EQ(formatNumber(c.value, 15), longForm) << c.value;
    EXPECT_EQ(numberText(c.value), shortForm) << c.value;
  }
}

TEST(FormatNumber, BuiltTextHasNoTrailingBlank) {
  EXPECT_EQ(numberText(1.08f), " 1.08");
}

TEST(FormatNumber, NotFiniteRaisesBadNumberAtCurrentStep) {
  const float bad[] = {std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  markStep(Step::kTableDrawn);
  for (float value : bad) {
    try {
      formatNumber(value, 7);
      ADD_FAILURE() << "no failure for " << value;
    } catch (const RunError& error) {
      EXPECT_EQ(error.code, kBadNumber);
      EXPECT_EQ(error.step, 3900);
    }
  }
}

TEST_F(PrintedNumber, PrintsEachFormAsOneItemWithItsBlank) {
  for (const PrintCase& c : printCases) {
    console.clearScreen();
    printNumber(console, c.value);
    EXPECT_EQ(topRow(console), padded(c.shortForm)) << c.value;
    // The cursor rests right after the trailing blank: " 5 " fills columns 1 to 3 and leaves it in
    // column 4.
    EXPECT_EQ(console.cursorColumn().value, 1 + static_cast<int>(std::string(c.shortForm).size()));
    console.clearScreen();
    printLongNumber(console, c.value);
    EXPECT_EQ(topRow(console), padded(c.longForm)) << c.value;
  }
}

TEST_F(PrintedNumber, PrintedItemsOfSmallNumbersAreTheirFormsAndABlank) {
  // Whole numbers below 100 are printed from ready items; they must match the forms built.
  std::vector<float> values = {-0.0f, -1.0f, 0.5f, 99.5f, 100.0f, 101.0f};
  for (int n = 0; n < 100; ++n) values.push_back(static_cast<float>(n));
  for (float value : values) {
    console.clearScreen();
    printNumber(console, value);
    const std::string shortItem = formatNumber(value, 7) + " ";
    EXPECT_EQ(topRow(console), padded(shortItem)) << value;
    EXPECT_EQ(console.cursorColumn().value, 1 + static_cast<int>(shortItem.size())) << value;
    console.clearScreen();
    printLongNumber(console, value);
    EXPECT_EQ(topRow(console), padded(formatNumber(value, 15) + " ")) << value;
  }
}

TEST_F(PrintedNumber, FollowsTextWithBlankBetweenPoundAndDigits) {
  console.printText(" - Chips \x9c");
  printNumber(console, 100.0f);
  EXPECT_EQ(topRow(console), padded(" - Chips \x9c 100 "));
}

TEST_F(PrintedNumber, ItemThatDoesNotFitMovesWholeToNextRow) {
  console.moveCursor(Row{1}, Column{76});
  printNumber(console, 1.08f);  // " 1.08 " is six characters: columns 76-81 do not fit
  EXPECT_EQ(topRow(console), padded(""));
  EXPECT_EQ(console.cursorRow().value, 2);
  EXPECT_EQ(console.cursorColumn().value, 7);
  // Column 1 holds the blank in the sign's place, so the first digit is in column 2.
  EXPECT_EQ(console.screen().at(2, 2).character, '1');
}

struct UsingCase {
  const char* pictureTemplate;
  float value;
  const char* result;
};

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A minus takes up a position, so
// -12,345.50 needs ten where the template has nine; a value that does not fit is printed whole
// after a percent sign. The literal for 99,999.99 is split because a hex escape swallows every hex
// digit that follows it.
const UsingCase usingCases[] = {
    {"#,###", 0.0f, "    0"},
    {"#,###", 42.0f, "   42"},
    {"#,###", 1234.0f, "1,234"},
    {"#,###", 9999.0f, "9,999"},
    {"#,###", 12345.0f, "%12,345"},
    {"#,###", 1234567.0f, "%1,234,567"},
    {"#,###", -5.0f, "   -5"},
    {"#,###", 2.5f, "    3"},
    {"#,###", -2.5f, "   -3"},
    {"#,###", -0.2f, "   -0"},
    {"#,###", 999.5f, "1,000"},
    {"\x9c##,###.##", 0.0f, "\x9c     0.00"},
    {"\x9c##,###.##", 7.5f, "\x9c     7.50"},
    {"\x9c##,###.##", 1234.5f, "\x9c 1,234.50"},
    {"\x9c##,###.##", 99999.99f,
     "\x9c"
     "99,999.99"},
    {"\x9c##,###.##", 123456.0f, "\x9c%123,456.00"},
    {"\x9c##,###.##", -150.0f, "\x9c  -150.00"},
    {"\x9c##,###.##", -12345.5f, "\x9c%-12,345.50"},
    {"\x9c##,###.##", 0.125f, "\x9c     0.13"},
    {"\x9c##,###.##", 2.675f, "\x9c     2.67"},
    {"\x9c##,###.##", 0.004f, "\x9c     0.00"},
    // The stored value decides: 0.005 is stored below it, 0.995 above it.
    {"\x9c##,###.##", 0.005f, "\x9c     0.00"},
    {"\x9c##,###.##", 0.995f, "\x9c     1.00"},
    {"\x9c##,###.##", 9.995f, "\x9c     9.99"},
    {"\x9c##,###.##", 1e9f, "\x9c%1,000,000,000.00"},
};

TEST(FormatUsing, LaysOutValuesByTemplate) {
  for (const UsingCase& c : usingCases) {
    EXPECT_EQ(formatUsing(c.pictureTemplate, c.value), c.result)
        << c.pictureTemplate << " " << c.value;
  }
}

// 9,999 is the largest count that fits; 12,345 already comes out as seven characters with its
// percent sign.
TEST(FormatUsing, CountsUpToNineThousandFillFiveCharacters) {
  for (float count : {0.0f, 7.0f, 99.0f, 512.0f, 1000.0f, 9999.0f}) {
    EXPECT_EQ(formatUsing("#,###", count).size(), 5u) << count;
  }
}

}  // namespace
}  // namespace cardvale
