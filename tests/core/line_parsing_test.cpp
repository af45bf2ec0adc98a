/*
 * Feeds tables of lines to two number readers and one text reader and compares the results
 * exactly. The number readers take the longest number at the very start of a line and give 0 when
 * none stands there; they differ only in whether blanks before it are skipped. The rows share no
 * state, so their order does not matter.
 */
#include "core/line_parsing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace cardvale {
namespace {

struct NumberCase {
  const char* line;
  float typed;    // lineNumber: leading blanks skipped
  float leading;  // leadingNumber: nothing skipped
};

// D serves as an exponent letter like E, so "1.5D2" is 150 and "4d-1" is 0.4. An exponent without
// digits is dropped: "2e+" is 2. 16777217 is 2^24 + 1, which a float cannot hold, so it becomes
// 16777216.
const NumberCase numberCases[] = {
    {"12abc", 12, 12},   {"abc", 0, 0},       {"", 0, 0},
    {"1,000", 1, 1},     {"-5", -5, -5},      {"2.5e1", 25, 25},
    {"  7", 7, 0},       {"\t\n7", 7, 0},     {"+3", 3, 3},
    {".5", 0.5f, 0.5f},  {"5.", 5, 5},        {"1.2.3", 1.2f, 1.2f},
    {"-", 0, 0},         {".", 0, 0},         {"- 5", 0, 0},
    {"3 4", 3, 3},       {"1.5D2", 150, 150}, {"4d-1", 0.4f, 0.4f},
    {"2E+2x", 200, 200}, {"1e", 1, 1},        {"2e+", 2, 2},
    {"3dx", 3, 3},       {"-e5", 0, 0},       {"0x10", 0, 0},
    {"inf", 0, 0},       {"0.1", 0.1f, 0.1f}, {"16777217", 16777216, 16777216},
};

TEST(NumberParsing, TakesLongestNumberAtStart) {
  for (const NumberCase& c : numberCases) {
    EXPECT_EQ(lineNumber(c.line), c.typed) << '"' << c.line << '"';
    EXPECT_EQ(leadingNumber(c.line), c.leading) << '"' << c.line << '"';
  }
}

TEST(NumberParsing, NumberTooLargeForFloatIsTheLargestFloatOfItsSign) {
  struct Case {
    std::string line;
    float value;
  };
  const Case cases[] = {
      {"1e39", FLT_MAX},
      {"1e40", FLT_MAX},
      {"-1D39", -FLT_MAX},
      {"3.4028235e38", FLT_MAX},  // rounds to the largest float itself
      {"3.4028236e38", FLT_MAX},
      {"-" + std::string(255, '9'), -FLT_MAX},
      {"3.402823E+38", 3.402823e38f},  // as the largest float is written to a file
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineNumber(c.line), c.value) << c.line;
    EXPECT_TRUE(std::isfinite(leadingNumber(c.line))) << c.line;
  }
}

TEST(NumberParsing, LongDigitRunIsConvertedWhole) {
  // The 1 stands at the 201st decimal place and the exponent brings it back to exactly 1, so
  // dropping any part of the run would change the result.
  std::string digits = "0." + std::string(200, '0') + "1e201";
  EXPECT_EQ(leadingNumber(digits), 1.0f);
  EXPECT_EQ(leadingNumber(std::string(140, '0') + "123,4"), 123.0f);
}

struct TextCase {
  const char* line;
  const char* item;
};

// Blanks before an item go, those after an unquoted one stay. Quotes delimit only when they open
// the item, so a"b" keeps them; inside them a comma is text.
const TextCase textCases[] = {
    {"  Bob", "Bob"},
    {"Smith, John", "Smith"},
    {"\"Smith, John\"", "Smith, John"},
    {"Bob  ", "Bob  "},
    {"", ""},
    {"   ", ""},
    {"\t\nAnn", "Ann"},
    {"\"open ended, still", "open ended, still"},
    {"\"x\",y", "x"},
    {"\"\"", ""},
    {"a\"b\",c", "a\"b\""},
    {",rest", ""},
    {"  Bob , Ann", "Bob "},
};

TEST(TextParsing, TakesFirstItemOfLine) {
  for (const TextCase& c : textCases) {
    EXPECT_EQ(firstTextItem(c.line), c.item) << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace cardvale
