#pragma once
// Pictures of the console's screen: the 25x80 grid as an SVG image in the PC's text colours and
// with the code page 437 glyphs, for the README and the manual.
#include <string>

#include "platform/screen.h"

namespace cardvale {

// The exact RGB of the VGA text palette colour 0-15, as "#rrggbb".
const char* vgaColor(int pcColor);

// The screen as an SVG document: cells of 9x16 pixels on a frame of the border colour; the top
// `rows` rows (24 or 25) are drawn. As a terminal draws it: each background colour one seamless
// shape, box-drawing characters as lines across their cells, shades as dots, blocks solid, and
// the other characters as glyphs of a monospaced font.
std::string screenSvg(const Screen& screen, int border, int rows = kRows);

}  // namespace cardvale
