// The glyph table: every code page 437 code against its expected glyph, the way back, and the
// UTF-8 spelling of file names.
#include "platform/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace cardvale {
namespace {

// The 16 glyphs of each row of the code page, as a reader sees them; code 0 is a blank and
// code 255 the no-break space.
const char* const kExpectedRows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»",  "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩",  "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

TEST(Cp437Glyphs, EveryCodeHasItsGlyph) {
  for (int row = 0; row < 16; ++row) {
    std::string glyphs;
    for (int code = row * 16; code < row * 16 + 16; ++code) {
      appendUtf8(glyphs, cp437Glyph(static_cast<std::uint8_t>(code)));
    }
    EXPECT_EQ(glyphs, kExpectedRows[row]) << "row " << row;
  }
}

TEST(Cp437Glyphs, CellsAreSentAsGlyphsWithBlanksForZeroAndNbsp) {
  for (int code = 0; code < 256; ++code) {
    std::string expected;
    appendUtf8(expected,
               code == 0 || code == 255 ? U' ' : cp437Glyph(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(cp437Utf8(static_cast<std::uint8_t>(code)), expected) << "code " << code;
  }
}

TEST(Cp437Glyphs, EveryGlyphLeadsBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(cp437FromUnicode(cp437Glyph(static_cast<std::uint8_t>(code))), code)
        << "code " << code;
  }
}

TEST(Cp437Glyphs, TypedCharactersWithoutACodeHaveNone) {
  const char32_t cases[] = {U'€', U'ő', U'\u00A9', U'😀', U'\u2603', 0x7F, 0x1B};
  for (char32_t codePoint : cases) {
    EXPECT_FALSE(cp437FromUnicode(codePoint)) << static_cast<unsigned>(codePoint);
  }
}

TEST(Cp437Glyphs, Utf8FormsOfEveryLength) {
  struct Case {
    char32_t codePoint;
    const char* utf8;
  };
  const Case cases[] = {
      {U'A', "A"}, {U'£', "\xC2\xA3"}, {U'♥', "\xE2\x99\xA5"}, {U'😀', "\xF0\x9F\x98\x80"}};
  for (const Case& c : cases) {
    std::string out;
    appendUtf8(out, c.codePoint);
    EXPECT_EQ(out, c.utf8);
  }
}

TEST(Cp437Glyphs, FileNamesAreSpeltInUtf8AsTheScreenShowsThem) {
  struct Case {
    std::string name;  // code page 437
    std::string onDisk;
  };
  const Case cases[] = {
      {"PLAIN.KST", "PLAIN.KST"},
      {"STRAT\x82GIE.KST", "STRATéGIE.KST"},
      {"\x9c"
       "5 \x03\x01\x7f.KST",
       "£5 ♥☺⌂.KST"},
      {"CAF\x82/\x8e\x99\xff", "CAFé/ÄÖ\u00A0"},
      {"", ""},
      // Code 0 has no glyph of its own: the whole name goes as it is.
      {std::string("\x82\0\x03", 3), std::string("\x82\0\x03", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437FileName(c.name), c.onDisk) << c.name;
}

}  // namespace
}  // namespace cardvale
