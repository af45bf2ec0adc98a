#pragma once
// The extended keys the game takes, one row a key: its PC scan code, the name a browser gives
// it, and the escape sequences terminals send for it. The terminal's decoder and the web page's
// key map both read their keys from here, and the tests walk it.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace cardvale {

struct ExtendedKey {
  std::uint8_t scanCode;
  // The browser's name (KeyboardEvent.key); empty for a key the browser keeps for itself.
  std::string_view browserName;
  // The sequences in their plain forms, unused ones empty. A final letter reads the same after
  // ESC O as after ESC [, and modifiers (";5", a digit after ESC O) are dropped before a look-up.
  std::array<std::string_view, 3> sequences;
};

inline constexpr ExtendedKey kExtendedKeys[] = {
    {scan::kUp, "ArrowUp", {"\x1b[A"}},
    {scan::kDown, "ArrowDown", {"\x1b[B"}},
    {scan::kRight, "ArrowRight", {"\x1b[C"}},
    {scan::kLeft, "ArrowLeft", {"\x1b[D"}},
    {scan::kHome, "Home", {"\x1b[H", "\x1b[1~", "\x1b[7~"}},
    {scan::kEnd, "End", {"\x1b[F", "\x1b[4~", "\x1b[8~"}},
    {scan::kPageUp, "PageUp", {"\x1b[5~"}},
    {scan::kPageDown, "PageDown", {"\x1b[6~"}},
    {scan::kInsert, "Insert", {"\x1b[2~"}},
    {scan::kDelete, "Delete", {"\x1b[3~"}},
    // The xterm letters, the VT220 numbers and the Linux console's ESC [ [ forms.
    {scan::kF1, "F1", {"\x1b[P", "\x1b[11~", "\x1b[[A"}},
    {scan::kF1 + 1, "F2", {"\x1b[Q", "\x1b[12~", "\x1b[[B"}},
    {scan::kF1 + 2, "F3", {"\x1b[R", "\x1b[13~", "\x1b[[C"}},
    {scan::kF1 + 3, "F4", {"\x1b[S", "\x1b[14~", "\x1b[[D"}},
    // F5 stays the browser's reload.
    {scan::kF1 + 4, "", {"\x1b[15~", "\x1b[[E"}},
    {scan::kF1 + 5, "F6", {"\x1b[17~"}},
    {scan::kF1 + 6, "F7", {"\x1b[18~"}},
    {scan::kF1 + 7, "F8", {"\x1b[19~"}},
    {scan::kF1 + 8, "F9", {"\x1b[20~"}},
    {scan::kF1 + 9, "F10", {"\x1b[21~"}},
};

}  // namespace cardvale
