/*
 * Rebuilds a screen from the text and colour codes that a terminal capture holds, and reports
 * where it differs from the expected one. screenFromCapture walks the bytes once: colour sequences
 * change a pen, and other characters are decoded, mapped to code page 437 and stored with the
 * pen's colours. screenDifferences then compares cell by cell, so a missing glyph or colour must
 * have a value of its own that shows up as a difference.
 */
#include "support/terminal_capture.h"

#include <algorithm>

#include "platform/cp437_glyphs.h"
#include "support/screen_rows.h"

namespace cardvale::testing {

namespace {

// The PC colour of an ANSI colour index 0-15: ANSI swaps blue with red and cyan with brown.
std::uint8_t pcColorOfAnsi(int ansi) {
  // The low three bits pick the hue and bit 8 keeps the brightness: ANSI 9, bright red, becomes 4
  // + 8 = 12.
  constexpr std::uint8_t kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (ansi < 0 || ansi > 15) return kNoPcColor;
  return static_cast<std::uint8_t>(kPcOfAnsi[ansi & 7] + (ansi & 8));
}

// Holds the colours for the cells to come; a default colour of the terminal is kept apart from the
// sixteen PC colours.
struct Pen {
  std::uint8_t foreground = kNoPcColor;
  std::uint8_t background = kNoPcColor;
};

// Applies the parameters of one SGR sequence; attributes other than colours are ignored.
void applySgr(Pen& pen, std::string_view parameters) {
  // The list starts with one 0, so a sequence without parameters acts as a reset.
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';' || c == ':') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    int n = numbers[i];
    if (n == 0) {
      pen = Pen{};
    } else if (n >= 30 && n <= 37) {
      pen.foreground = pcColorOfAnsi(n - 30);
    } else if (n >= 90 && n <= 97) {
      pen.foreground = pcColorOfAnsi(n - 90 + 8);
    } else if (n >= 40 && n <= 47) {
      pen.background = pcColorOfAnsi(n - 40);
    } else if (n >= 100 && n <= 107) {
      pen.background = pcColorOfAnsi(n - 100 + 8);
    } else if (n == 39) {
      pen.foreground = kNoPcColor;
    } else if (n == 49) {
      pen.background = kNoPcColor;
    } else if ((n == 38 || n == 48) && i + 1 < numbers.size()) {
      // 38;5;n picks a palette colour, 38;2;r;g;b a true colour, which no PC colour is.
      std::uint8_t color = kNoPcColor;
      if (numbers[i + 1] == 5 && i + 2 < numbers.size()) {
        color = pcColorOfAnsi(numbers[i + 2]);
        i += 2;
      } else {
        // The r, g and b values must be skipped along with the 2, or a red of 31 would be read as
        // a foreground code.
        i += numbers[i + 1] == 2 ? 4u : 1u;
      }
      (n == 38 ? pen.foreground : pen.background) = color;
    }
  }
}

// The code point of the UTF-8 sequence at `at`, which moves past it; a broken sequence reads as
// U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  auto lead = static_cast<unsigned char>(text[at++]);
  int length = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (length < 0) return U'\uFFFD';
  // The mask keeps the lead byte's payload bits: for C2 A3 it leaves 2, and 2 * 64 + 0x23 gives
  // U+00A3.
  char32_t codePoint = length == 0 ? lead : lead & (0x3F >> length);
  for (int i = 0; i < length; ++i) {
    // The offending byte is not consumed, so it is read again as the start of the next character.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return U'\uFFFD';
    }
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return codePoint;
}

// A row's characters as UTF-8, for reading a difference.
std::string rowGlyphs(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += cp437Utf8(screen.at(row, column).character);
  }
  return text;
}

}  // namespace

Screen screenFromCapture(std::string_view capture) {
  Screen screen;
  // Captured lines may be short, so cells they never reach stay blank and without a PC colour.
  for (ScreenCell& cell : screen.cells) cell = {' ', kNoPcColor, kNoPcColor};
  Pen pen;
  int row = 1;
  int column = 1;
  std::size_t at = 0;
  while (at < capture.size()) {
    char c = capture[at];
    if (c == '\x1b' && at + 1 < capture.size() && capture[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        applySgr(pen, capture.substr(at + 2, end - at - 2));
      }
      // Sequences other than colours are dropped without taking a column; one cut off by the end
      // of the capture moves past it and ends the loop.
      at = end + 1;
      continue;
    }
    if (c == '\n') {
      // The pen is not reset here, so a colour set on one row carries on to the next.
      ++row;
      column = 1;
      ++at;
      continue;
    }
    char32_t codePoint = nextCodePoint(capture, at);
    // Characters beyond the screen's edges are read but not stored.
    if (row <= kRows && column <= kColumns) {
      std::uint8_t code = codePoint == U' ' ? ' ' : cp437FromUnicode(codePoint).value_or(kNoCp437);
      screen.at(row, column) = {code, pen.foreground, pen.background};
    }
    ++column;
  }
  return screen;
}

std::string screenDifferences(const Screen& expected, const Screen& shown, int rows,
                              const std::vector<int>& colourMaskedRows) {
  std::string report;
  for (int row = 1; row <= rows; ++row) {
    // A masked row still has its characters compared; its colours alone are left out.
    bool coloursCount =
        std::find(colourMaskedRows.begin(), colourMaskedRows.end(), row) == colourMaskedRows.end();
    std::string columns;
    for (int column = 1; column <= kColumns; ++column) {
      ScreenCell want = expected.at(row, column);
      // Codes 0 and 255 look blank on a terminal, so they are compared as a space.
      if (want.character == 0 || want.character == 255) want.character = ' ';
      const ScreenCell& got = shown.at(row, column);
      bool same = want.character == got.character &&
                  (!coloursCount ||
                   (want.foreground == got.foreground && want.background == got.background));
      if (!same) columns += (columns.empty() ? "" : ",") + std::to_string(column);
    }
    // Matching rows add nothing, so an empty report means that the compared rows agree.
    if (columns.empty()) continue;
    report += "row " + std::to_string(row) + ", columns " + columns + "\n  expected |" +
              rowGlyphs(expected, row) + "| " + rowColors(expected, row) + "\n  shown    |" +
              rowGlyphs(shown, row) + "| " + rowColors(shown, row) + "\n";
  }
  return report;
}

}  // namespace cardvale::testing
