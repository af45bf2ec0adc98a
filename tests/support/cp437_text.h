#pragma once
// Readable golden texts: UTF-8 glyphs written in a test, turned into the code page 437 bytes
// that the console holds.
#include <string>
#include <string_view>

namespace cardvale::testing {

// The middle dot stands for a blank, so that the blanks of a golden row can be seen.
inline constexpr char32_t kVisibleBlank = U'\u00b7';

// The text with each glyph of code page 437 (♥ ♦ ♣ ♠ £ ░ ║ ╗ ╝ ╚ ╔ ═ and the rest) turned into its
// byte and the middle dot · into a blank; characters the code page lacks are kept as they are.
std::string cp437(std::string_view utf8);
// cp437(utf8) padded with blanks to a whole row of 80 characters.
std::string screenRow(std::string_view utf8);

}  // namespace cardvale::testing
