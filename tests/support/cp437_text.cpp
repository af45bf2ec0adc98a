#include "support/cp437_text.h"

#include <array>
#include <utility>

#include "platform/screen.h"

namespace cardvale::testing {

namespace {

constexpr std::array<std::pair<std::string_view, char>, 13> kGlyphs = {{
    {"\u2665", '\x03'},  // ♥
    {"\u2666", '\x04'},  // ♦
    {"\u2663", '\x05'},  // ♣
    {"\u2660", '\x06'},  // ♠
    {"\u00a3", '\x9c'},  // £
    {"\u2591", '\xb0'},  // ░
    {"\u2551", '\xba'},  // ║
    {"\u2557", '\xbb'},  // ╗
    {"\u255d", '\xbc'},  // ╝
    {"\u255a", '\xc8'},  // ╚
    {"\u2554", '\xc9'},  // ╔
    {"\u2550", '\xcd'},  // ═
    {"\u00b7", ' '},     // ·
}};

}  // namespace

std::string cp437(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    bool matched = false;
    for (const auto& [glyph, code] : kGlyphs) {
      if (utf8.substr(i, glyph.size()) == glyph) {
        text.push_back(code);
        i += glyph.size();
        matched = true;
        break;
      }
    }
    if (!matched) text.push_back(utf8[i++]);
  }
  return text;
}

std::string screenRow(std::string_view utf8) {
  std::string text = cp437(utf8);
  if (text.size() < static_cast<std::size_t>(kColumns)) text.resize(kColumns, ' ');
  return text;
}

}  // namespace cardvale::testing
