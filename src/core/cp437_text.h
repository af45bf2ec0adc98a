#pragma once
// The game's texts written with their own glyphs: "(£20-£1,000)"_cp437 is the text in code page
// 437, converted while compiling. A character that the code page lacks stops the build.
#include <cstddef>
#include <string_view>

#include "core/cp437_table.h"

namespace cardvale {

template <std::size_t N>
struct Utf8Text {
  char bytes[N]{};
  consteval Utf8Text(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

namespace cp437_text {

// Decodes one UTF-8 character at text[i], moving i past it.
constexpr char32_t decode(const char* text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
  char32_t point = lead & (0x3f >> extra);
  while (extra-- > 0) point = point << 6 | (static_cast<unsigned char>(text[i++]) & 0x3f);
  return point;
}

// ASCII stands for itself; any other glyph is looked up among the codes beyond it.
constexpr char codeOf(char32_t point) {
  if (point < 0x80) return static_cast<char>(point);
  const int code = cp437CodeOf(point);
  if (code < 0) throw "a character that code page 437 does not have";
  return static_cast<char>(code);
}

template <Utf8Text text, std::size_t N = sizeof text.bytes>
struct Converted {
  static constexpr std::size_t length() {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < N; ++count) decode(text.bytes, i);
    return count;
  }
  struct Bytes {
    char bytes[length() + 1]{};
  };
  static constexpr Bytes value = [] {
    Bytes out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < N;) out.bytes[o++] = codeOf(decode(text.bytes, i));
    return out;
  }();
};

}  // namespace cp437_text

template <Utf8Text text>
constexpr std::string_view operator""_cp437() {
  using C = cp437_text::Converted<text>;
  return std::string_view(C::value.bytes, C::length());
}

}  // namespace cardvale
