/*
 * Turns UTF-8 text character by character into the console's single bytes, and pads it where a
 * whole row is wanted.
 */
#include "support/cp437_text.h"

#include "core/cp437_table.h"
#include "core/cp437_text.h"
#include "platform/screen.h"

namespace cardvale::testing {

std::string cp437(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // decode moves i past the character, so start and i bound its bytes if they must be copied
    // unchanged.
    const std::size_t start = i;
    const char32_t point = cp437_text::decode(utf8.data(), i);
    if (point == kVisibleBlank) {
      text.push_back(' ');
    } else if (point < 0x80) {
      text.push_back(static_cast<char>(point));
    } else if (const int code = cp437CodeOf(point); code >= 0) {
      text.push_back(static_cast<char>(code));
    } else {
      text.append(utf8.substr(start, i - start));
    }
  }
  return text;
}

std::string screenRow(std::string_view utf8) {
  std::string text = cp437(utf8);
  // Longer text is not cut.
  if (text.size() < static_cast<std::size_t>(kColumns)) text.resize(kColumns, ' ');
  return text;
}

}  // namespace cardvale::testing
