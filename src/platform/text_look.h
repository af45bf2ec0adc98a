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

// A character cell in pixels, and the baseline of its glyph from the cell's top.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kGlyphBaseline = 12;

}  // namespace cardvale
