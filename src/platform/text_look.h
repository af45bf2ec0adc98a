#pragma once
// How the PC's text screen looks, for the views that draw the grid themselves (the web page, the
// screen pictures): the VGA palette and the character cell of its 720x400 text mode.
#include <cstdint>

namespace cardvale {

// The RGB of the VGA text palette's colours 0-15, as 0xrrggbb.
inline constexpr std::uint32_t kVgaPalette[16] = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

// The palette's colours as "#rrggbb" texts, by number, for the pictures drawn of the screen.
struct PaletteTexts {
  char text[16][8];
  constexpr PaletteTexts() : text{} {
    constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
      text[i][0] = '#';
      for (int d = 0; d < 6; ++d) text[i][1 + d] = kHex[(kVgaPalette[i] >> (20 - 4 * d)) & 15];
      text[i][7] = '\0';
    }
  }
  constexpr const char* operator[](int color) const { return text[color]; }
};
inline constexpr PaletteTexts kVgaPaletteTexts{};

// A character cell in pixels, and the baseline of its glyph from the cell's top.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kGlyphBaseline = 12;

}  // namespace cardvale
