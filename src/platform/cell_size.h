#pragma once
// The size of a character cell in pixels, as the PC's text screen draws it: 9 by 16, with a
// glyph's baseline 12 from the cell's top. Pictures of the screen and the web page's grid are
// drawn at this size.
namespace cardvale {

struct CellSize {
  int width;
  int height;
  int baseline;
};

inline constexpr CellSize kCellSize{9, 16, 12};

}  // namespace cardvale
