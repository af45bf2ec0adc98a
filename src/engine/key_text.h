#pragma once
// A key as the game holds it: the text of one key press, "" for none.
#include <string>

namespace cardvale {

// Whether the key is the one character. Written out rather than compared as strings: the
// comparison runs in the hot loop of every hand, and this one can neither fail nor throw.
inline bool keyIs(const std::string& key, char character) noexcept {
  return key.size() == 1 && key[0] == character;
}

// Raises a small letter to its capital in the key, or in a one-character answer, as the game
// takes its letters in either case; any other key stays as it is.
inline void capitalizeKey(std::string& key) noexcept {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
  }
}

}  // namespace cardvale
