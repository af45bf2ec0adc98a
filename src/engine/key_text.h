#pragma once
// A key as the game holds it: the text of one key press, "" for none.
#include <string>

namespace cardvale {

// Whether the key is the one character. Written out rather than compared as strings: the
// comparison runs in the hot loop of every hand, and this one can neither fail nor throw.
inline bool keyIs(const std::string& key, char character) noexcept {
  return key.size() == 1 && key[0] == character;
}

}  // namespace cardvale
