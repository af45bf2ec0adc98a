#pragma once
// The Unicode glyph of every code page 437 character, the way back for typed characters, and the
// UTF-8 form of a file name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cardvale {

// The glyph's code point; codes 1-31 and 127 are pictures, not control codes, and 0 is a blank.
char32_t cp437Glyph(std::uint8_t code);

// The UTF-8 bytes a terminal is sent for the cell; 0 and 255 (no-break space) go as a plain blank.
std::string_view cp437Utf8(std::uint8_t code);

// The code page 437 code of a typed character, if it has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// A file name as the file system spells it: each character as the glyph the screen shows for it,
// in UTF-8 (é is 130 in the game and U+00E9 on disk, ♥ is 3 and U+2665). Code 0 has no glyph of
// its own and no place in a file name: a name holding it does not convert and goes unchanged.
std::string cp437FileName(std::string_view name);

// Words in UTF-8, for a stream of text: ASCII stands as itself (line feeds and backspaces
// included), every other code as its glyph.
std::string cp437Words(std::string_view text);

}  // namespace cardvale
