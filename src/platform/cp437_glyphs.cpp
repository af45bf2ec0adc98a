/*
 * Converts between code page 437 bytes, code points and UTF-8. kCp437Glyphs gives the glyph of a
 * byte, and appendUtf8 encodes it for the cell table, file names and running text alike. The three
 * differ in what they exempt: cells turn 255 into a blank, file names convert every code, and
 * words leave ASCII alone.
 */
#include "platform/cp437_glyphs.h"

#include <array>

#include "core/cp437_table.h"

namespace cardvale {

namespace {

// The UTF-8 form of each cell's glyph, built once so that painting only copies bytes.
struct Utf8Table {
  // Four bytes is the longest form appendUtf8 makes; lengths tells how many of them count.
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> lengths{};

  Utf8Table() {
    for (std::size_t code = 0; code < 256; ++code) {
      std::string text;
      appendUtf8(text, code == 255 ? U' ' : kCp437Glyphs[code]);
      for (std::size_t i = 0; i < text.size(); ++i) bytes[code][i] = text[i];
      lengths[code] = static_cast<std::uint8_t>(text.size());
    }
  }
};

const Utf8Table& utf8Table() {
  // Built at the first call and kept, so the views cp437Utf8 returns into it stay valid.
  static const Utf8Table table;
  return table;
}

}  // namespace

char32_t cp437Glyph(std::uint8_t code) {
  return kCp437Glyphs[code];
}

std::string_view cp437Utf8(std::uint8_t code) {
  const Utf8Table& table = utf8Table();
  return std::string_view(table.bytes[code].data(), table.lengths[code]);
}

std::optional<std::uint8_t> cp437FromUnicode(char32_t codePoint) {
  const int code = cp437CodeOf(codePoint);
  if (code < 0) return std::nullopt;
  return static_cast<std::uint8_t>(code);
}

// The lead byte tells the length and each later byte carries six bits: U+00E9 gives C3 A9, U+2665
// gives E2 99 A5.
void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string cp437FileName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::string(name);
  std::string out;
  out.reserve(name.size());
  // The cast keeps codes from 128 up from becoming negative indexes where char is signed.
  for (char code : name) appendUtf8(out, kCp437Glyphs[static_cast<std::uint8_t>(code)]);
  return out;
}

std::string cp437Words(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char code : text) {
    const auto byte = static_cast<std::uint8_t>(code);
    // Code 3 therefore stays a control byte here, though cp437FileName makes it a heart.
    if (byte < 0x80) {
      out.push_back(code);
    } else {
      appendUtf8(out, kCp437Glyphs[byte]);
    }
  }
  return out;
}

}  // namespace cardvale
