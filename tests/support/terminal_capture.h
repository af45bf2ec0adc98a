#pragma once
// The screen a terminal shows, read back into the console's grid: the text of
// `tmux capture-pane -p -e -N` (UTF-8 with SGR colour codes), with the ANSI colours mapped back
// to PC colours and the glyphs back to code page 437.
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace cardvale::testing {

// A colour that is the terminal's default (or one the PC palette does not have).
inline constexpr std::uint8_t kNoPcColor = 255;
// A character that has no code page 437 code.
inline constexpr std::uint8_t kNoCp437 = 0;

// The grid of a capture: its lines are rows 1, 2, ... and each cell takes the colours in force
// where it stands. Cells outside the capture keep the terminal's defaults.
Screen screenFromCapture(std::string_view capture);

// The rows among the top `rows` where the shown screen differs from the expected one, each with
// both rows' text and colours; empty when they agree cell for cell. The rows listed in
// `colourMaskedRows` are compared by their characters only. Codes 0 and 255 of the expected
// screen are sent to a terminal as blanks, so they match a blank.
std::string screenDifferences(const Screen& expected, const Screen& shown, int rows,
                              const std::vector<int>& colourMaskedRows = {});

}  // namespace cardvale::testing
