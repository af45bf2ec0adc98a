#pragma once
// The escape sequences the game sends to the terminal, each written once: the modes it sets up
// and undoes, the frame's bracket and the cursor, and the reset a fatal signal sends.
#include <array>
#include <cstddef>

namespace cardvale::sequences {

inline constexpr char kControlIntroducer[] = "\x1b[";
inline constexpr char kEnterAlternateScreen[] = "\x1b[?1049h";
inline constexpr char kLeaveAlternateScreen[] = "\x1b[?1049l";
inline constexpr char kAutowrapOff[] = "\x1b[?7l";
inline constexpr char kAutowrapOn[] = "\x1b[?7h";
inline constexpr char kHideCursor[] = "\x1b[?25l";
inline constexpr char kShowCursor[] = "\x1b[?25h";
inline constexpr char kResetColors[] = "\x1b[0m";
inline constexpr char kClearScreen[] = "\x1b[2J";
// A frame between these shows at once, as a whole, where the terminal can (synchronized update).
inline constexpr char kBeginUpdate[] = "\x1b[?2026h";
inline constexpr char kEndUpdate[] = "\x1b[?2026l";
// CAN ends any escape sequence that a signal cut off.
inline constexpr char kCancel[] = "\x18";

// The sequences joined into one array, for a handler that may only write a fixed string.
template <std::size_t... Sizes>
constexpr auto join(const char (&... parts)[Sizes]) {
  std::array<char, (Sizes + ... + 0) - sizeof...(Sizes) + 1> out{};
  std::size_t at = 0;
  (
      [&] {
        for (std::size_t i = 0; i + 1 < Sizes; ++i) out[at++] = parts[i];
      }(),
      ...);
  return out;
}

// After a fatal signal: end the cut-off sequence and the frame, then undo every mode in reverse.
inline constexpr auto kResetAfterSignal =
    join(kCancel, kEndUpdate, kResetColors, kShowCursor, kAutowrapOn, kLeaveAlternateScreen);

}  // namespace cardvale::sequences
