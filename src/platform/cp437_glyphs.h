#pragma once
// The Unicode glyph of every code page 437 character, and the way back for typed characters.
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

}  // namespace cardvale
